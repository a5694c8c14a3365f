/*
 * Installs and removes translators in the running application and turns fields and laser colours
 * into words. The Polish catalogues are remembered in one list shared by both install functions,
 * so that switching to English can take them out again; the English translator is tied to its
 * owner instead. Laser names are looked up at each call, so a string made earlier keeps the
 * language it was made in.
 */
#include "texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <vector>

namespace texts {

namespace {

// Qt's Polish catalogues while installed; they belong to the application and go with it.
std::vector<QPointer<QTranslator>> qtPolish;

// A translator the application has already destroyed reads as null through its QPointer, and
// deleting null does nothing.
void RemoveQtPolish()
{
    for (const QPointer<QTranslator>& translator : qtPolish)
        delete translator.data();  // a destroyed translator leaves the application by itself
    qtPolish.clear();
}

}  // namespace

bool InstallQtPolish()
{
    if (!QCoreApplication::instance())
        return false;
    // The list stays empty after a failed attempt, so a later call tries the folder again.
    if (!qtPolish.empty())
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase_pl", "qt_pl"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(catalogue), folder) && QCoreApplication::installTranslator(translator))
            qtPolish.emplace_back(translator);
        else
            delete translator;
    }
    return !qtPolish.empty();
}

bool InstallEnglish(QObject* owner)
{
    RemoveQtPolish();
    // A translator removes itself from the application when it is destroyed with its owner.
    auto* translator = new QTranslator(owner);
    // The Polish catalogues are already gone here, and a failure does not bring them back.
    if (!translator->load(QStringLiteral(":/i18n/raybench2_texts_en.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

QString FieldText(rb::Field field)
{
    return QStringLiteral("(%1, %2)").arg(field.x).arg(field.y);
}

QString LaserName(rb::LaserColour laser, NameForm form)
{
    // The macro only marks words for translation; its context must match the one given to
    // translate below. Laser 2 as Inner gives "żółty".
    static const char* const kLeading[rb::kLaserCount] = {
        QT_TRANSLATE_NOOP("LaserName", "Zielony"), QT_TRANSLATE_NOOP("LaserName", "Czerwony"),
        QT_TRANSLATE_NOOP("LaserName", "Żółty"), QT_TRANSLATE_NOOP("LaserName", "Niebieski")};
    static const char* const kInner[rb::kLaserCount] = {
        QT_TRANSLATE_NOOP("LaserName", "zielony"), QT_TRANSLATE_NOOP("LaserName", "czerwony"),
        QT_TRANSLATE_NOOP("LaserName", "żółty"), QT_TRANSLATE_NOOP("LaserName", "niebieski")};
    static const char* const kOwner[rb::kLaserCount] = {
        QT_TRANSLATE_NOOP("LaserName", "zielonego"), QT_TRANSLATE_NOOP("LaserName", "czerwonego"),
        QT_TRANSLATE_NOOP("LaserName", "żółtego"), QT_TRANSLATE_NOOP("LaserName", "niebieskiego")};
    if (laser < 0 || laser >= rb::kLaserCount)
        return QStringLiteral("?");
    const char* const* names = form == NameForm::Leading ? kLeading : form == NameForm::Inner ? kInner : kOwner;
    return QCoreApplication::translate("LaserName", names[laser]);
}

}  // namespace texts
