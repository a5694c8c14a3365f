// What a pack keeps for each level beside the map file: the sector rule the level is played by, a
// name and notes. The game reads only the map file, so these live in a file of their own next to
// it ("map.RBM" keeps them in "map.RBM.levels.json"). Qt Core only: the checker and the generator
// read and write the same file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "grader.h"
#include "rules.h"

struct LevelSettings {
    rb::SectorRule sectors = rb::SectorRule::None;
    QString name;
    QString notes;
    bool IsDefault() const { return *this == LevelSettings(); }
    bool operator==(const LevelSettings&) const = default;
};

namespace levelsettings {

// The settings file that belongs to the map file at mapPath.
QString SettingsPath(const QString& mapPath);

// The rule a name of the file stands for (rb::SectorRuleName's names, as on the command line).
std::optional<rb::SectorRule> RuleFromName(QStringView name);

// A level's bytes as the file names them, to find its entry again.
QByteArray LevelKey(QByteArrayView level);

// One level's settings as the file keeps them: where the level stood and what it held then.
struct Entry {
    int place = 0;    // from 0
    QByteArray key;   // LevelKey of its bytes
    LevelSettings settings;
};

// Why a settings file was not taken.
enum class Problem {
    None,
    Missing,     // no file: every level is played by no sector rule
    CannotRead,  // the file is there and cannot be read (detail: the system's words)
    NotJson,     // not a JSON document (detail: where and what)
    Foreign,     // JSON, but not this program's settings file or of a newer version
};

struct ReadResult {
    Problem problem = Problem::Missing;
    QString detail;
    QList<Entry> entries;  // by place
    bool ok() const { return problem == Problem::None || problem == Problem::Missing; }
};

ReadResult Parse(const QByteArray& bytes);
ReadResult Read(const QString& path);

// Finds each level's entry as the levels come in file order: the n-th level with some bytes takes
// the n-th entry (by place) kept for those bytes. A level another program changed finds none and
// gets the defaults; levels it left alone keep theirs wherever they moved.
class Matcher {
public:
    explicit Matcher(const QList<Entry>& entries);
    LevelSettings Next(QByteArrayView level);

private:
    QHash<QByteArray, QList<LevelSettings>> byKey_;
    QHash<QByteArray, int> used_;
};

// Every level's settings, in the levels' order.
QList<LevelSettings> Match(const QList<Entry>& entries, const QList<QByteArray>& levels);

// The file's bytes for these levels (settings in the same order); levels with default settings
// get no entry.
QByteArray Format(const QList<QByteArray>& levels, const QList<LevelSettings>& settings);

// The file's bytes for these entries as they stand.
QByteArray FormatEntries(const QList<Entry>& entries);

// Whether any level has a setting of its own (else a missing file needs not be made).
bool AnySet(const QList<LevelSettings>& settings);

}  // namespace levelsettings
