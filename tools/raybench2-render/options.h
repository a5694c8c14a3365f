// The command line of raybench2-render.
#pragma once

#include <QString>
#include <QStringList>

#include "vocabulary.h"

// The scales a picture is drawn at: a quarter of the editor's fields (10 pixels) to 16 times.
inline constexpr double kMinScale = 0.25;
inline constexpr double kMaxScale = 16;

struct RenderOptions {
    int level = 0;         // from 1; 0: the default (every level for PDF, the last for PNG and SVG)
    bool all = false;
    bool solution = false;
    bool beams = false;
    bool english = false;
    double scale = 1;      // kMinScale to kMaxScale
    int perPage = 4;
    rb::SectorRule sectors = rb::SectorRule::None;  // what sectors mean in play, for solutions
    bool sectorsGiven = false;  // else each level plays by the rule kept beside the map file
    QString title;         // the booklet's; empty: the map file's name
    QString input;
    QString output;
    bool help = false;
    QString error;         // what is wrong with the command line; empty when it is usable
};

RenderOptions ParseRenderOptions(const QStringList& arguments);  // without the program's name
QString RenderUsage();
