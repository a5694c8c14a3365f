/*
 * Saves the level being edited as JSON and settles by lock files which window owns which saved
 * file. A Slot claims a numbered path at its first Write, keeps that lock, and from then on
 * replaces the same file with what Format makes of the snapshot. ClaimOrphans tries the same locks
 * on the files in the folder, so those it gets belong to no running window; Parse turns such a
 * file's bytes back into a Snapshot. Both sides must lock through TryLock with the same path, or
 * neither would see the other's claim.
 */
#include "recovery.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace recovery {

namespace {

const QString kFormat = QStringLiteral("raybench2-recovery");
// Parse takes this version alone, so raising it makes Parse refuse the files already left in
// folders.
constexpr int kVersion = 1;
// Prefix and suffix make both the slot names and the pattern ClaimOrphans lists by. Lock files end
// in ".lock" after the suffix, so the pattern passes them over.
const QString kPrefix = QStringLiteral("raybench2-recovery-");
const QString kSuffix = QStringLiteral(".json");
// Far more windows than anyone opens in one folder; a bound so a folder of strays cannot loop.
constexpr int kMostSlots = 1000;

QString SlotPath(const QString& folder, int n)
{
    return QDir(folder).filePath(kPrefix + QString::number(n) + kSuffix);
}

// A lock that only a running process holds: a window killed or crashed leaves its lock file, which
// the next one takes over however old. (A live window's lock is never stale by its age alone.)
std::unique_ptr<QLockFile> TryLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    // Waits for nobody: a held lock fails at once, and the callers go on to the next file.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QJsonArray Ints(const int32_t* values, int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(values[i]);
    return array;
}

// Takes an array of exactly count numbers. Values are stored as they are read, so after false the
// first ones may already be overwritten; Parse drops the whole snapshot then.
bool ReadInts(const QJsonValue& value, int32_t* values, int count)
{
    const QJsonArray array = value.toArray();
    if (array.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!array[i].isDouble())
            return false;
        values[i] = static_cast<int32_t>(array[i].toInteger());
    }
    return true;
}

}  // namespace

QByteArray Format(const Snapshot& snapshot)
{
    const rb::TMapRecord& layout = snapshot.state.layout;
    QJsonObject state;
    state.insert(QStringLiteral("size"), layout.Size);
    state.insert(QStringLiteral("mode"), layout.Mode);
    state.insert(QStringLiteral("modeItem"), snapshot.state.modeItem);
    state.insert(QStringLiteral("panelsMode"), snapshot.state.panelsMode);
    state.insert(QStringLiteral("sectorRule"), QString::fromLatin1(rb::SectorRuleName(snapshot.state.sectorRule)));
    // The whole capacity goes out, not just the part within Size, because Parse insists on the
    // full count.
    state.insert(QStringLiteral("sectors"), Ints(&layout.Sectors[0][0], rb::kSectorsCapacity * rb::kSectorsCapacity));
    QJsonArray objects;
    for (const rb::TStartObject& object : layout.Objects)
        objects.append(QJsonArray{object.X, object.Y, object.Type});
    state.insert(QStringLiteral("objects"), objects);
    state.insert(QStringLiteral("objectCount"), layout.ObjectCount);
    QJsonArray present;
    for (const rb::TLaserRecord& laser : layout.Lasers)
        present.append(laser.Present);
    state.insert(QStringLiteral("lasers"), present);
    QJsonArray texts;
    for (const QString& text : snapshot.state.texts)
        texts.append(text);
    state.insert(QStringLiteral("texts"), texts);

    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("savedAt"), snapshot.savedAt.toUTC().toString(Qt::ISODateWithMs));
    root.insert(QStringLiteral("pack"), snapshot.packPath);
    root.insert(QStringLiteral("row"), snapshot.row);
    root.insert(QStringLiteral("number"), snapshot.number);
    root.insert(QStringLiteral("name"), snapshot.settings.name);
    root.insert(QStringLiteral("notes"), snapshot.settings.notes);
    root.insert(QStringLiteral("level"), state);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Snapshot> Parse(const QByteArray& bytes, QString* error)
{
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(parseError.errorString());
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat || root.value(QStringLiteral("version")).toInt() != kVersion)
        return refuse(QStringLiteral("not a recovery file of this version"));
    const QJsonObject state = root.value(QStringLiteral("level")).toObject();

    Snapshot snapshot;
    rb::TMapRecord& layout = snapshot.state.layout;
    // Missing single values of the level fall back to these defaults; the arrays below have none,
    // and a wrong length refuses the file.
    layout.Size = state.value(QStringLiteral("size")).toInt(2);
    layout.Mode = state.value(QStringLiteral("mode")).toInt(0);
    snapshot.state.modeItem = state.value(QStringLiteral("modeItem")).toInt(-1);
    snapshot.state.panelsMode = state.value(QStringLiteral("panelsMode")).toInt(0);
    snapshot.state.sectorRule =
        levelsettings::RuleFromName(state.value(QStringLiteral("sectorRule")).toString()).value_or(rb::SectorRule::None);
    if (!ReadInts(state.value(QStringLiteral("sectors")), &layout.Sectors[0][0], rb::kSectorsCapacity * rb::kSectorsCapacity))
        return refuse(QStringLiteral("the level's sectors are missing"));
    const QJsonArray objects = state.value(QStringLiteral("objects")).toArray();
    if (objects.size() != rb::kMaxStartObjects)
        return refuse(QStringLiteral("the level's start objects are missing"));
    for (int i = 0; i < rb::kMaxStartObjects; ++i) {
        int32_t values[3] = {};
        if (!ReadInts(objects[i], values, 3))
            return refuse(QStringLiteral("the level's start objects are missing"));
        layout.Objects[i] = {values[0], values[1], values[2]};
    }
    // Held to the slots there are, so code that walks Objects by this count stays inside: -5
    // becomes 0.
    layout.ObjectCount = std::clamp(state.value(QStringLiteral("objectCount")).toInt(0), 0, rb::kMaxStartObjects);
    const QJsonArray present = state.value(QStringLiteral("lasers")).toArray();
    const QJsonArray texts = state.value(QStringLiteral("texts")).toArray();
    if (present.size() != rb::kLaserCount || texts.size() != edits::kCount)
        return refuse(QStringLiteral("the level's lasers are missing"));
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        layout.Lasers[colour].Present = present[colour].toBool();
    for (int edit = 0; edit < edits::kCount; ++edit)
        snapshot.state.texts[edit] = texts[edit].toString();

    snapshot.packPath = root.value(QStringLiteral("pack")).toString();
    snapshot.row = root.value(QStringLiteral("row")).toInt(-1);
    snapshot.number = root.value(QStringLiteral("number")).toInt(1);
    // Format writes the rule only with the level, so the settings get their copy from there.
    snapshot.settings.sectors = snapshot.state.sectorRule;
    snapshot.settings.name = root.value(QStringLiteral("name")).toString();
    snapshot.settings.notes = root.value(QStringLiteral("notes")).toString();
    snapshot.savedAt = QDateTime::fromString(root.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
    if (!snapshot.savedAt.isValid() || snapshot.packPath.isEmpty())
        return refuse(QStringLiteral("the time or the pack is missing"));
    return snapshot;
}

Slot::Slot(const QString& folder) : folder_(folder) {}

Slot::~Slot() = default;

// Keeps the first slot it gets for the Slot's lifetime. With number 1 locked by a running window
// and number 2 left behind unlocked, it takes 3. On failure lock_ stays empty, so the next Write
// searches again.
bool Slot::Claim()
{
    if (lock_)
        return true;
    for (int n = 1; n <= kMostSlots; ++n) {
        const QString path = SlotPath(folder_, n);
        // Locked before the file is looked for, so no other window can claim the path in between.
        // When the file exists, the lock is released at the end of this round, leaving the file
        // for ClaimOrphans.
        std::unique_ptr<QLockFile> lock = TryLock(path);
        // A file nobody holds belongs to a window that is gone: it waits for the next start's question.
        if (!lock || QFile::exists(path))
            continue;
        lock_ = std::move(lock);
        path_ = path;
        return true;
    }
    return false;
}

bool Slot::Write(const Snapshot& snapshot, QString* error)
{
    if (!Claim()) {
        if (error)
            *error = QStringLiteral("no free recovery file in the folder");
        return false;
    }
    // QSaveFile writes to a temporary file and renames it in commit; a return before that leaves
    // the previous recovery file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = Format(snapshot);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The lock and path_ are kept, so a later Write uses the same slot again.
void Slot::Remove()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
}

void Orphan::Discard()
{
    // Deleted while the lock is still held: unlocked first, the file could be claimed by another
    // window just before it disappears.
    QFile::remove(path);
    if (lock)
        lock->unlock();
    lock.reset();
}

std::vector<Orphan> ClaimOrphans(const QString& folder)
{
    std::vector<Orphan> orphans;
    QStringList names = QDir(folder).entryList({kPrefix + QStringLiteral("*") + kSuffix}, QDir::Files | QDir::System);
    // Numbered files in their numbers' order: the first window's file first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Prefix and suffix are the same in all names, so a shorter name has fewer digits:
        // "-2.json" comes before "-10.json", which plain text order would reverse.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        // A file whose window still runs fails here and is left out. The lock moves into the
        // Orphan and holds until that is discarded or destroyed.
        if (std::unique_ptr<QLockFile> lock = TryLock(path))
            orphans.push_back({path, std::move(lock)});
    }
    return orphans;
}

}  // namespace recovery
