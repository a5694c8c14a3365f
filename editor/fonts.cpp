#include "fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace fonts {

namespace {

// The designed face as added to the font database by the last choice, so a new choice can take
// it out again.
int addedFontId = -1;

void UndoPreviousChoice()
{
    QFont::removeSubstitutions(QString::fromLatin1(kDesignedFamily));
    if (addedFontId >= 0)
        QFontDatabase::removeApplicationFont(addedFontId);
    addedFontId = -1;
}

// A font engine that cannot rasterise the face at this size draws nothing and reports no error,
// so the only proof that the designed face shows is dark pixels from a drawn text.
bool DrawsVisibly(const QFont& font)
{
    const QString probe = QStringLiteral("Kierunek ąęłż");
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(probe) + 2, metrics.height() + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(1, 1 + metrics.ascent(), probe);
    }
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(line[x]) < 128;
    }
    return dark >= probe.size();  // every letter leaves at least one dark pixel
}

// Loads the designed face; on success returns it at its 13-pixel strike, otherwise says why not.
std::optional<QFont> LoadDesigned(const QString& file, qreal ratio, QString& reason)
{
    // A bitmap face has no outlines to scale: at another ratio it draws nothing or is stretched.
    if (ratio != 1.0) {
        reason = QStringLiteral("device pixel ratio %1").arg(ratio);
        return std::nullopt;
    }
    if (!QFileInfo(file).isFile()) {
        reason = QStringLiteral("%1 is missing").arg(file);
        return std::nullopt;
    }
    addedFontId = QFontDatabase::addApplicationFont(file);
    if (addedFontId < 0 ||
        !QFontDatabase::applicationFontFamilies(addedFontId).contains(QString::fromLatin1(kDesignedFamily))) {
        reason = QStringLiteral("%1 holds no %2 face").arg(file, QString::fromLatin1(kDesignedFamily));
        return std::nullopt;
    }
    // The form asks for points; only near 96 dpi do they pick the strike the layout was made for.
    const QFont formRequest(QString::fromLatin1(kDesignedFamily), kDesignedPointSize);
    if (QFontInfo(formRequest).pixelSize() != kDesignedPixelSize) {
        reason = QStringLiteral("%1 pt is not the %2-pixel strike of %3 at this screen's resolution")
                     .arg(kDesignedPointSize)
                     .arg(kDesignedPixelSize)
                     .arg(file);
        return std::nullopt;
    }
    QFont font(QString::fromLatin1(kDesignedFamily));
    font.setPixelSize(kDesignedPixelSize);
    if (!DrawsVisibly(font)) {
        reason = QStringLiteral("%1 draws blank text").arg(file);
        return std::nullopt;
    }
    return font;
}

// A sans-serif face that is on this system, at the designed point size, narrowed so that the
// sample is no wider than in the designed face.
QFont NarrowedFallback()
{
    QFont wanted(QStringLiteral("DejaVu Sans"), kDesignedPointSize);
    wanted.setStyleHint(QFont::SansSerif);
    QFont font(QFontInfo(wanted).family(), kDesignedPointSize);
    const QString sample = QString::fromUtf8(kSample);
    const auto widthAt = [&](int stretch) {
        font.setStretch(stretch);
        return QFontMetricsF(font).horizontalAdvance(sample);
    };
    // Widths do not shrink in proportion: a narrower request may switch to a condensed face of
    // the family, and hinting rounds every advance. So each proportional guess is measured and,
    // while too wide, bettered from its own width; every measure builds a font engine.
    int stretch = 100;
    for (qreal width = widthAt(stretch); width > kDesignedSampleWidth && stretch > 50; width = widthAt(stretch))
        stretch = std::max(50, std::min(stretch - 1, static_cast<int>(std::floor(stretch * kDesignedSampleWidth / width))));
    font.setStretch(stretch);
    return font;
}

}  // namespace

WindowFont UseWindowFont(const QString& designedFile, qreal devicePixelRatio)
{
    UndoPreviousChoice();
    if (devicePixelRatio < 0)  // the highest of all screens: the window may be moved to any of them
        devicePixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;

    WindowFont choice;
    if (std::optional<QFont> designed = LoadDesigned(designedFile, devicePixelRatio, choice.reason)) {
        choice.font = *designed;
        choice.face = Face::Designed;
    } else {
        UndoPreviousChoice();  // a face that failed the probe must not answer the form's request
        choice.font = NarrowedFallback();
        choice.face = Face::Fallback;
        // The form names its family itself, so only a substitution reaches its controls; its
        // point size is the designed one and the stretch it inherits from the application font.
        QFont::insertSubstitution(QString::fromLatin1(kDesignedFamily), choice.font.family());
    }
    QGuiApplication::setFont(choice.font);
    return choice;
}

}  // namespace fonts
