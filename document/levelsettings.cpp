/*
 * Keeps each level's settings as JSON and finds them again by the SHA-1 of the level's bytes. Read
 * checks the file and hands its bytes to Parse, which refuses a foreign document but merely skips
 * unusable entries, and returns the rest sorted by place. Matcher relies on that order to share
 * out entries among identical levels, one per call. Format goes the other way, picking the levels
 * worth an entry and leaving the JSON to FormatEntries.
 */
#include "levelsettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace levelsettings {

namespace {

const QString kFormat = QStringLiteral("raybench2-level-settings");
constexpr int kVersion = 1;

ReadResult Refused(Problem problem, const QString& detail)
{
    ReadResult result;
    result.problem = problem;
    result.detail = detail;
    return result;
}

}  // namespace

QString SettingsPath(const QString& mapPath)
{
    return mapPath + QStringLiteral(".levels.json");
}

// The file names a rule as the command-line tools do: one table of names for both.
std::optional<rb::SectorRule> RuleFromName(QStringView name)
{
    for (const rb::SectorRule rule : rb::kSectorRules)
        if (name == QLatin1StringView(rb::SectorRuleName(rule)))
            return rule;
    return std::nullopt;
}

QByteArray LevelKey(QByteArrayView level)
{
    return QCryptographicHash::hash(level, QCryptographicHash::Sha1).toHex();
}

ReadResult Parse(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return Refused(Problem::NotJson, QString::number(error.offset));  // the byte where it goes wrong
    // For a document that is an array, object() gives an empty object, so root can be taken before
    // isObject is tested.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != kFormat)
        return Refused(Problem::Foreign, QString());
    // A missing or non-integer version becomes -1 and fails the range check. Its refusal carries
    // the number found as the detail: a file of version 2 gives "2".
    const int version = root.value(QStringLiteral("version")).toInt(-1);
    if (version < 1 || version > kVersion)
        return Refused(Problem::Foreign, QString::number(version));
    const QJsonValue levels = root.value(QStringLiteral("levels"));
    if (!levels.isArray())
        return Refused(Problem::Foreign, QString());

    ReadResult result;
    // ReadResult starts out as Missing, so success has to be set.
    result.problem = Problem::None;
    for (const QJsonValue& value : levels.toArray()) {
        // An entry this version cannot use is passed over; the others still count.
        const QJsonObject object = value.toObject();
        // The file counts levels from 1, place from 0: 3 becomes 2. A missing or non-numeric level
        // becomes -1 and is skipped below.
        const int place = object.value(QStringLiteral("level")).toInt(0) - 1;
        const QByteArray key = object.value(QStringLiteral("sha1")).toString().toLatin1();
        if (place < 0 || key.size() != 40)
            continue;
        Entry entry{place, key, {}};
        const std::optional<rb::SectorRule> rule = RuleFromName(object.value(QStringLiteral("sectors")).toString());
        // An unknown rule name costs the entry only its rule; the name and notes are kept.
        entry.settings.sectors = rule.value_or(rb::SectorRule::None);
        entry.settings.name = object.value(QStringLiteral("name")).toString();
        entry.settings.notes = object.value(QStringLiteral("notes")).toString();
        result.entries.push_back(entry);
    }
    // Stable, so entries claiming the same place keep their order in the file.
    std::stable_sort(result.entries.begin(), result.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.place < b.place; });
    return result;
}

ReadResult Read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return Refused(Problem::Missing, QString());
    if (!file.open(QIODevice::ReadOnly))
        return Refused(Problem::CannotRead, file.errorString());
    // Settings are a few lines a level; anything far larger is no settings file of ours.
    constexpr qint64 kLargest = 64 * 1024 * 1024;
    if (file.size() > kLargest)
        return Refused(Problem::Foreign, QString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so a failure midway shows only here; unchecked, a cut file
    // could be taken for broken JSON.
    if (file.error() != QFileDevice::NoError)
        return Refused(Problem::CannotRead, file.errorString());
    return Parse(bytes);
}

Matcher::Matcher(const QList<Entry>& entries)
{
    for (const Entry& entry : entries)
        byKey_[entry.key].push_back(entry.settings);
}

// Gives out each key's entries in turn, so calls must follow the levels' file order and a second
// pass needs a new Matcher. With entries A and B for the same bytes, three calls with those bytes
// give A, B and then the defaults.
LevelSettings Matcher::Next(QByteArrayView level)
{
    if (byKey_.isEmpty())
        return {};
    const QByteArray key = LevelKey(level);
    const auto found = byKey_.constFind(key);
    if (found == byKey_.cend())
        return {};
    int& used = used_[key];
    return used < found->size() ? found->at(used++) : LevelSettings();
}

QList<LevelSettings> Match(const QList<Entry>& entries, const QList<QByteArray>& levels)
{
    Matcher matcher(entries);
    QList<LevelSettings> settings;
    settings.reserve(levels.size());
    for (const QByteArray& level : levels)
        settings.push_back(matcher.Next(level));
    return settings;
}

QByteArray Format(const QList<QByteArray>& levels, const QList<LevelSettings>& settings)
{
    QList<Entry> entries;
    // The place kept is the index among all levels, not among the entries: settings on the first
    // and third of three levels are written as level 1 and 3. The shorter list ends the loop.
    for (qsizetype i = 0; i < levels.size() && i < settings.size(); ++i)
        if (!settings[i].IsDefault())
            entries.push_back({static_cast<int>(i), LevelKey(levels[i]), settings[i]});
    return FormatEntries(entries);
}

QByteArray FormatEntries(const QList<Entry>& kept)
{
    QJsonArray entries;
    for (const Entry& e : kept) {
        QJsonObject entry;
        entry.insert(QStringLiteral("level"), e.place + 1);
        entry.insert(QStringLiteral("sha1"), QString::fromLatin1(e.key));
        entry.insert(QStringLiteral("sectors"), QString::fromLatin1(rb::SectorRuleName(e.settings.sectors)));
        if (!e.settings.name.isEmpty())
            entry.insert(QStringLiteral("name"), e.settings.name);
        if (!e.settings.notes.isEmpty())
            entry.insert(QStringLiteral("notes"), e.settings.notes);
        entries.append(entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("levels"), entries);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool AnySet(const QList<LevelSettings>& settings)
{
    return std::any_of(settings.begin(), settings.end(), [](const LevelSettings& s) { return !s.IsDefault(); });
}

}  // namespace levelsettings
