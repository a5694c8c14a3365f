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
    };
    static constexpr int kPendingVerdict = -1;
    static inline const QSize kThumbnailSize{64, 64};

    explicit PackListModel(LevelPack& pack, QObject* parent = nullptr);
    ~PackListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows are dragged within the list to move them; the pack makes the move.
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Waits for the verdicts being worked out (for tests and benchmarks).
    void WaitForVerdicts();

signals:
    // Rows dropped before row `before` (rowCount() for the end).
    void moveRequested(const QList<int>& rows, int before);

private:
    struct Facts {
        bool ok = false;
        rb::TMapRecord record;
    };
    const Facts& FactsOf(const QByteArray& level) const;
    QVariant Verdict(const QByteArray& level) const;
    void PackChanged();
    void EditedRowChanged(int row);
    void VerdictFound(const QByteArray& level, int verdict, int grade, int generation);

    LevelPack& pack_;
    int editedRow_ = -1;
    mutable QCache<QByteArray, Facts> facts_;
    mutable QCache<QByteArray, QImage> thumbnails_;
    struct Assessed {
        int verdict = 0;  // rb::Verdict
        int grade = -1;   // rb::Grade, -1 for none
    };
    mutable QHash<QByteArray, Assessed> verdicts_;  // a few bytes each: kept for every level ever solved
    mutable QSet<QByteArray> solving_;
    mutable QThreadPool solver_;
    // Set when the pack changes: the searches started for the old list stop.
    mutable std::shared_ptr<std::atomic<bool>> cancel_;
    int generation_ = 0;
};
