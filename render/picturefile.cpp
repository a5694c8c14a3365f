/*
 * Turns a level into picture bytes and puts bytes on disk. MakeLevelPicture gathers what is to be
 * drawn, EncodePicture renders that as PNG or SVG in memory, and WriteWholeFile stores a finished
 * byte array. Both encodings size their canvas with PictureSize and draw through LevelRenderer, so
 * they share one layout. The SVG device comes from a module loaded on demand, so that path can
 * fail where PNG needs no module.
 */
#include "picturefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <memory>
#include <cerrno>
#include <cmath>

#include "fileerrortext.h"
#include "modules.h"
#include "svgmodule.h"

namespace render {

PictureFormat FormatOfPath(const QString& path)
{
    // Only the part after the last dot counts, in either case: "a.b.PNG" gives Png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PictureFormat::Png;
    if (suffix == QLatin1String("svg"))
        return PictureFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return PictureFormat::Pdf;
    return PictureFormat::Unknown;
}

LevelPicture MakeLevelPicture(const rb::Level& level, const PictureOptions& options, const rb::SolveResult& result)
{
    LevelPicture picture;
    picture.level = level;
    // Only the first solution is placed; without one, placed and framed stay empty.
    if (options.solution && !result.solutions.empty()) {
        for (const rb::SolutionMirror& m : result.solutions.front())
            picture.placed.push_back(m.mirror);
        picture.framed = result.differing;
    }
    // Must follow the placing above, since the beams are played against those mirrors.
    if (options.beams)
        picture.play = rb::Play(level, picture.placed);
    return picture;
}

QSize PictureSize(int side, double scale)
{
    // The 2 adds the ring's field on either side: a board of side 10 spans 12 fields. Rounding up
    // keeps a fractional scale from cutting the last pixel.
    const int extent = static_cast<int>(std::ceil((side + 2) * kPictureFieldPixels * scale));
    return {extent, extent};
}

QImage RenderImage(const LevelPicture& picture, double scale)
{
    const LevelRenderer renderer(picture);
    const QSize size = PictureSize(rb::MakeStartBoard(picture.level.record).side, scale);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Whole pixels at whole scales, so grid lines stay sharp at 1x, 2x and 4x.
    renderer.Draw(painter, renderer.Geometry(size, true));
    return image;
}

// Formats other than Png and Svg give an empty array and leave error untouched.
QByteArray EncodePicture(const LevelPicture& picture, PictureFormat format, double scale, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == PictureFormat::Png) {
        RenderImage(picture, scale).save(&buffer, "PNG");
    } else if (format == PictureFormat::Svg) {
        const QFunctionPointer newSvg = LoadModuleFunction(kSvgModule, "raybench2_NewSvgDevice");
        if (!newSvg) {
            if (error)
                *error = texts::MissingModuleText(QString::fromUtf8(kSvgModule));
            return {};
        }
        LevelRenderer renderer(picture);
        renderer.SetDocumentText(true);  // readers of the SVG need no font of ours
        const QSize size = PictureSize(rb::MakeStartBoard(picture.level.record).side, scale);
        const QString title = QStringLiteral("Raybench");
        // The symbol arrives untyped, so the cast takes its signature from the declaration in
        // svgmodule.h.
        const std::unique_ptr<QPaintDevice> svg(
            reinterpret_cast<decltype(&raybench2_NewSvgDevice)>(newSvg)(&buffer, &size, &title));
        QPainter painter(svg.get());
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        renderer.Draw(painter, renderer.Geometry(size, true));
        painter.end();  // the SVG is written here, before the device goes
    }
    return bytes;
}

namespace {

// Qt words a failed file in English only; the system's own code, where the failing call left one,
// is worded in the user's language instead.
QString Reason(const QFileDevice& file, int systemError)
{
    return systemError != 0 ? texts::FileErrorText(rb::FileError::System(systemError)) : file.errorString();
}

}  // namespace

WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Cleared before each call, so that a code left by earlier work is not reported as this
    // failure's reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return {Reason(file, errno)};
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting, which could change errno and the file's error.
        const QString error = Reason(file, errno);
        file.cancelWriting();
        return {error};
    }
    errno = 0;
    // QSaveFile writes to a temporary file; only here does it replace path, so an earlier failure
    // leaves the old file intact.
    if (!file.commit())
        return {Reason(file, errno)};
    return {};
}

}  // namespace render
