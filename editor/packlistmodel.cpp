#include "packlistmodel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>
#include <climits>

#include "levelpack.h"
#include "grader.h"
#include "checks.h"
#include "levelthumbnail.h"
#include "mapreader.h"
#include "rules.h"

namespace {

const QString kRowsMimeType = QStringLiteral("application/x-raybench2-pack-rows");

// Not a verdict: the search was stopped because the pack changed, so it is asked again when shown.
constexpr int kCancelled = -2;
constexpr int kNoGrade = -1;

}  // namespace

PackListModel::PackListModel(LevelPack& pack, QObject* parent)
    : QAbstractListModel(parent), pack_(pack), facts_(4000), thumbnails_(2000),
      cancel_(std::make_shared<std::atomic<bool>>(false))
{
    // One search at a time: the window and the other helpers of the machine keep the rest.
    solver_.setMaxThreadCount(1);
    editedRow_ = pack_.EditedRow();
    connect(&pack_, &LevelPack::levelsChanged, this, &PackListModel::PackChanged);
    connect(&pack_, &LevelPack::editedRowChanged, this, &PackListModel::EditedRowChanged);
}

PackListModel::~PackListModel()
{
    cancel_->store(true);
    solver_.clear();
    solver_.waitForDone();
}

int PackListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : pack_.Count();
}

const PackListModel::Facts& PackListModel::FactsOf(const QByteArray& level) const
{
    if (const Facts* known = facts_.object(level))
        return *known;
    auto* facts = new Facts;
    const rb::MapReadResult read = rb::ParseMapFile(std::string_view(level.constData(), static_cast<size_t>(level.size())));
    if (read.ok() && read.records.size() == 1) {
        facts->ok = true;
        facts->record = read.records.front();
    }
    facts_.insert(level, facts);
    return *facts_.object(level);
}

QVariant PackListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= pack_.Count())
        return {};
    const int row = index.row();
    const QByteArray& level = pack_.LevelBytes(row);
    switch (role) {
    case Qt::DisplayRole:
    case NumberRole:
        return row + 1;
    case EditedRole:
        return row == editedRow_;
    case SizeRole: {
        const Facts& facts = FactsOf(level);
        return facts.ok ? facts.record.Size : 0;
    }
    case ModeRole:
        return FactsOf(level).record.Mode;
    case LasersRole: {
        int present = 0;
        for (const rb::TLaserRecord& laser : FactsOf(level).record.Lasers)
            present += laser.Present ? 1 : 0;
        return present;
    }
    case VerdictRole:
        return Verdict(row);
    case GradeRole: {
        // Known once the verdict is, and only for a level with exactly one solution and no error.
        const auto known = verdicts_.constFind(VerdictKey(row));
        return known != verdicts_.cend() && known->grade != kNoGrade && known->errors == 0 ? QVariant(known->grade)
                                                                                          : QVariant();
    }
    case ErrorsRole: {
        const auto known = verdicts_.constFind(VerdictKey(row));
        return known != verdicts_.cend() ? QVariant(known->errors) : QVariant();
    }
    case Qt::EditRole:
    case NameRole:
        return pack_.Settings(row).name;
    case SectorRuleRole:
        return static_cast<int>(pack_.Settings(row).sectors);
    case Qt::ToolTipRole: {
        // The designer's notes on the level, where the pointer rests on its row.
        const QString& notes = pack_.Settings(row).notes;
        return notes.isEmpty() ? QVariant() : QVariant(notes);
    }
    case ScoreRole: {
        const auto known = verdicts_.constFind(VerdictKey(row));
        return known != verdicts_.cend() && known->grade != kNoGrade && known->errors == 0
                   ? QVariant(qulonglong(known->score))
                   : QVariant();
    }
    case ThumbnailRole: {
        if (const QImage* known = thumbnails_.object(level))
            return *known;
        const QImage image = LevelThumbnail(FactsOf(level).record, kThumbnailSize);
        thumbnails_.insert(level, new QImage(image));
        return image;
    }
    default:
        return {};
    }
}

QByteArray PackListModel::VerdictKey(int row) const
{
    return pack_.LevelBytes(row) + '\0' + QByteArray::number(static_cast<int>(pack_.Settings(row).sectors));
}

QVariant PackListModel::Verdict(int row) const
{
    const QByteArray key = VerdictKey(row);
    if (const auto known = verdicts_.constFind(key); known != verdicts_.cend())
        return known->verdict;
    if (solving_.contains(key))
        return kPendingVerdict;
    const Facts& facts = FactsOf(pack_.LevelBytes(row));
    if (!facts.ok)
        return static_cast<int>(rb::Verdict::Unknown);
    solving_.insert(key);
    rb::Level play;
    play.record = facts.record;
    play.sectors = pack_.Settings(row).sectors;
    auto* self = const_cast<PackListModel*>(this);
    solver_.start([self, key, play, cancel = cancel_, generation = generation_] {
        int verdict = kCancelled;
        int grade = kNoGrade;
        quint64 score = 0;
        const int errors = rb::ErrorCount(rb::CheckLevel(play));
        if (!cancel->load()) {
            rb::SolveLimits limits;
            limits.cancel = cancel.get();
            // One run gives the verdict and, for a level with exactly one solution, its grade.
            const rb::Assessment assessment = rb::Assess(play, limits);
            if (!cancel->load()) {
                verdict = static_cast<int>(assessment.solve.verdict);
                if (assessment.graded) {
                    grade = static_cast<int>(assessment.grade.grade);
                    score = assessment.grade.score;
                }
            }
        }
        QMetaObject::invokeMethod(
            self,
            [self, key, verdict, grade, score, errors, generation] {
                self->VerdictFound(key, verdict, grade, score, errors, generation);
            },
            Qt::QueuedConnection);
    });
    return kPendingVerdict;
}

void PackListModel::VerdictFound(const QByteArray& key, int verdict, int grade, quint64 score, int errors,
                                 int generation)
{
    if (generation == generation_)
        solving_.remove(key);
    if (verdict == kCancelled)
        return;
    verdicts_.insert(key, {verdict, grade, score, errors});
    // Only the rows on screen are drawn again; finding the level's rows would walk the whole pack.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {VerdictRole});
    if (awaitingAll_ && generation == generation_ && solving_.isEmpty()) {
        awaitingAll_ = false;
        emit allAssessed();
    }
}

bool PackListModel::AssessAll()
{
    for (int row = 0; row < rowCount(); ++row)
        Verdict(row);
    awaitingAll_ = !solving_.isEmpty();
    return !awaitingAll_;
}

QList<int> PackListModel::DifficultyOrder() const
{
    struct Key {
        int row;
        int grade;  // kNoGrade sorts last
        quint64 score;
    };
    QList<Key> keys;
    for (int row = 0; row < rowCount(); ++row) {
        const auto known = verdicts_.constFind(VerdictKey(row));
        const bool graded = known != verdicts_.cend() && known->grade != kNoGrade && known->errors == 0;
        keys.push_back({row, graded ? known->grade : kNoGrade, graded ? known->score : 0});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        const auto rank = [](const Key& k) { return std::make_pair(k.grade == kNoGrade ? INT_MAX : k.grade, k.score); };
        return rank(a) < rank(b);
    });
    QList<int> order;
    for (const Key& k : keys)
        order.push_back(k.row);
    return order;
}

void PackListModel::WaitForVerdicts()
{
    solver_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

void PackListModel::PackChanged()
{
    // The searches for the old list stop; what they found for a level stays known by its bytes.
    cancel_->store(true);
    solver_.clear();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    ++generation_;
    solving_.clear();
    awaitingAll_ = false;  // a sort asked for the old list is not made on the new one
    beginResetModel();
    editedRow_ = pack_.EditedRow();
    endResetModel();
}

void PackListModel::EditedRowChanged(int row)
{
    const int old = editedRow_;
    editedRow_ = row;
    for (int changed : {old, row})
        if (changed >= 0 && changed < rowCount())
            emit dataChanged(index(changed), index(changed), {EditedRole});
}

Qt::ItemFlags PackListModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    // Drops go between rows, never onto one.
    return index.isValid() ? (base | Qt::ItemIsDragEnabled | Qt::ItemIsEditable) & ~Qt::ItemIsDropEnabled
                           : base | Qt::ItemIsDropEnabled;
}

bool PackListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= pack_.Count() || (role != Qt::EditRole && role != NameRole))
        return false;
    const QString name = value.toString().trimmed();
    if (name == pack_.Settings(index.row()).name)
        return false;
    // After the editor has closed: the pack's write resets the list, and may show the error box.
    QMetaObject::invokeMethod(this, [this, row = index.row(), name] { emit nameEdited(row, name); }, Qt::QueuedConnection);
    return true;
}

Qt::DropActions PackListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList PackListModel::mimeTypes() const
{
    return {kRowsMimeType};
}

QMimeData* PackListModel::mimeData(const QModelIndexList& indexes) const
{
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows.push_back(index.row());
    stream << rows;
    auto* data = new QMimeData;
    data->setData(kRowsMimeType, encoded);
    return data;
}

bool PackListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    if (!data || action != Qt::MoveAction || !data->hasFormat(kRowsMimeType))
        return false;
    QList<int> rows;
    QDataStream stream(data->data(kRowsMimeType));
    stream >> rows;
    if (rows.isEmpty())
        return false;
    const int before = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
    // After the drop has returned: a failed write shows the error box, which must not run inside
    // the drag's own event loop.
    QMetaObject::invokeMethod(this, [this, rows, before] { emit moveRequested(rows, before); }, Qt::QueuedConnection);
    // The pack moved the rows itself; the view must not remove the dragged ones.
    return false;
}
