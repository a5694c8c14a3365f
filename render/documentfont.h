// The face of everything the renderer writes to a document (booklet pages, SVG pictures): one
// scalable outline face, so a PDF embeds it and an SVG carries its letters as outlines. Never the
// window's face: that is a bitmap face, which a PDF cannot embed, and drawing it through the PDF
// engine spoils the window's own glyphs of that face.
#pragma once

#include <QFont>

namespace render {

// The document face at pixels (at least 1) on the device it is measured on, bold or not.
QFont DocumentFont(double pixels, bool bold = false);

}  // namespace render
