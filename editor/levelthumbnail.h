// A small picture of a level for lists: sectors, start objects, lasers and exits, at any size.
#pragma once

#include <QImage>
#include <QSize>

#include "maprecord.h"

// The level drawn into an image of size pixels. The one place the list asks for a picture of a
// level, so a shared level renderer can take its place in one line.
QImage LevelThumbnail(const rb::TMapRecord& record, QSize size);
