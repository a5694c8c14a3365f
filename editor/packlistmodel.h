// The pack's levels as a list model: one row per level in file order. What a row shows (the
// record's facts, its thumbnail, the solver's verdict) is worked out when the row is first shown
// and kept by the level's bytes, so an unchanged level is never parsed, drawn or solved twice, and
// nothing walks the whole pack on the window's thread.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "maprecord.h"
#include "solver.h"

class LevelPack;

class PackListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NumberRole = Qt::UserRole + 1,  // int, from 1
        EditedRole,                     // bool: the level the editor shows
        SizeRole,                       // int: Size (2, 3, 4), 0 when the bytes are no level
        ModeRole,                       // int
        LasersRole,                     // int: present lasers
        VerdictRole,                    // int: rb::Verdict, or -1 while it is being worked out
        GradeRole,                      // int: rb::Grade, invalid while unknown or when not one solution
        ThumbnailRole,                  // QImage
        ScoreRole,                      // qulonglong: the grade's score, invalid whenever GradeRole is
        NameRole,                       // QString: the level's name in the pack (also Qt::EditRole)
        SectorRuleRole,                 // int: rb::SectorRule the level is judged by
        ErrorsRole,                     // int: the level's checks that are errors, invalid while unknown
    };
    static constexpr int kPendingVerdict = -1;
    static inline const QSize kThumbnailSize{64, 64};

    explicit PackListModel(LevelPack& pack, QObject* parent = nullptr);
    ~PackListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A new name typed into a row: the window makes it the level's (one step).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rows are dragged within the list to move them; the pack makes the move.
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Waits for the verdicts being worked out (for tests and benchmarks).
    void WaitForVerdicts();

    // Asks for the verdict of every level not yet known; true when all are known already, else
    // allAssessed() follows once they are (unless the pack changes first).
    bool AssessAll();
    // The order that puts the levels by grade, then score, easiest first; levels with no grade
    // (not exactly one solution, or not a level) last; equal ones keep their order. Meaningful once
    // every verdict is known.
    QList<int> DifficultyOrder() const;

signals:
    void allAssessed();

    // Rows dropped before row `before` (rowCount() for the end).
    void moveRequested(const QList<int>& rows, int before);
    void nameEdited(int row, const QString& name);

private:
    struct Facts {
        bool ok = false;
        rb::TMapRecord record;
    };
    const Facts& FactsOf(const QByteArray& level) const;
    QVariant Verdict(int row) const;
    void PackChanged();
    void EditedRowChanged(int row);
    void VerdictFound(const QByteArray& key, int verdict, int grade, quint64 score, int errors, int generation);

    LevelPack& pack_;
    int editedRow_ = -1;
    mutable QCache<QByteArray, Facts> facts_;
    mutable QCache<QByteArray, QImage> thumbnails_;
    struct Assessed {
        int verdict = 0;  // rb::Verdict
        int grade = -1;   // rb::Grade, -1 for none
        quint64 score = 0;
        int errors = 0;
    };
    // By the level's bytes and its rule: a level is judged under the rule it is played by.
    QByteArray VerdictKey(int row) const;
    mutable QHash<QByteArray, Assessed> verdicts_;  // a few bytes each: kept for every level ever solved
    mutable QSet<QByteArray> solving_;
    mutable QThreadPool solver_;
    // Set when the pack changes: the searches started for the old list stop.
    mutable std::shared_ptr<std::atomic<bool>> cancel_;
    int generation_ = 0;
    bool awaitingAll_ = false;  // AssessAll() asked and allAssessed() not yet sent
};
