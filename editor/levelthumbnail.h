// A small picture of a level for lists: the board's sectors and the lasers, drawn at any size.
#pragma once

#include <QImage>
#include <QSize>

#include "maprecord.h"

// The level drawn into an image of size pixels. The one place the list asks for a picture of a
// level, so a shared level renderer can take its place in one line.
QImage LevelThumbnail(const rb::TMapRecord& record, QSize size);
