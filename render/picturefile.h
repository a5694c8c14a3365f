// Pictures of one level as files: PNG drawn at any scale (vectors drawn at that size, never an
// enlarged bitmap) and SVG, chosen by the file name's suffix. The editor's export and
// raybench2-render both write through here.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "levelrenderer.h"
#include "solver.h"

namespace render {

enum class PictureFormat { Unknown, Png, Svg, Pdf };

// By the suffix, in any case: .png, .svg, .pdf.
PictureFormat FormatOfPath(const QString& path);

// A level picture's pixels per field at scale 1: the map tab's tile size, so 1x looks like the editor.
inline constexpr int kPictureFieldPixels = kTileFieldPixels;

// What goes into a picture of a level beside the level itself.
struct PictureOptions {
    bool beams = false;     // the beams of the lasers (through the solution's mirrors when it is shown)
    bool solution = false;  // one solution's mirrors, and the fields where a second one differs
    double scale = 1;       // PNG and SVG: pixels per field are kPictureFieldPixels * scale
};

// The picture of a level with the options given; result is the solver's verdict for it (used only
// when options.solution is set; a level with none shows no mirrors).
LevelPicture MakeLevelPicture(const rb::Level& level, const PictureOptions& options, const rb::SolveResult& result = {});

// The size in pixels of the picture of a board of side fields (with its ring) at scale.
QSize PictureSize(int side, double scale);

// The picture drawn on a transparent-free white image of PictureSize.
QImage RenderImage(const LevelPicture& picture, double scale);
// The picture as PNG or SVG file contents; an empty array for any other format, or with the
// reason in error when the SVG writer cannot be loaded.
QByteArray EncodePicture(const LevelPicture& picture, PictureFormat format, double scale, QString* error = nullptr);

// Why a picture could not be written: the system's words, or empty when it was.
struct WriteResult {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Writes bytes to path through a new file renamed over it: a failure leaves whatever was there.
WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace render
