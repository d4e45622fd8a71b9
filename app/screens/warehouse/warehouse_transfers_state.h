#pragma once
// The transfers between warehouses without widgets: the paged list of "/warehouse/transfers"
// with its status chips and warehouse filter, one transfer's detail and the one step its status
// allows (ship a draft, receive one in transit), and the choices of a new transfer.
#include "screens/warehouse/stock_list_state.h"
#include "widgets/dialogs/subtitle_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// What a new transfer chooses from: at least two warehouses and one product.
struct TransferChoices {
    QList<QJsonObject> warehouses;
    QList<QJsonObject> products;
};

// A transfer's detail as loaded: the record, or the text to show instead.
struct TransferDetail {
    std::optional<QJsonObject> record;
    QString error;
};

class WarehouseTransfersState : public StockListState {
    Q_OBJECT
public:
    explicit WarehouseTransfersState(QObject* parent = nullptr);

    // The status chips' labels again in the current language.
    void relabel();

    // The signed-in user may create, ship and receive transfers (read at every call).
    static QString manageRight();
    static bool canManage();
    // The status of a transfer; a missing one counts as "draft".
    static QString statusOf(const QJsonObject& transfer);
    // The step the detail offers: "ship" for a draft, "receive" in transit, "" otherwise or
    // without the right.
    static QString stepFor(const QString& status, bool manage);
    // "Main → Gyumri" ("?" for a missing name).
    static QString route(const QJsonObject& transfer);
    // Number, item count and time, the non-empty ones: only the number may be shortened.
    static SubtitleParts subtitle(const QJsonObject& transfer);
    // The creation time in the short form; empty when it does not read as a time.
    static QString createdAt(const QJsonObject& transfer);
    // The item lines of a detail (objects only, in order).
    static QList<QJsonObject> itemsOf(const QJsonObject& detail);

    // GET "/warehouse/transfers/{id}": the record, or the refusal's text, or "No data" when its
    // "data" is not an object.
    [[nodiscard]] QCoro::Task<TransferDetail> loadDetail(qint64 id);
    // POST ".../{id}/ship" or ".../{id}/receive" with {}; nothing once done (and page 1 loaded
    // again), else the refusal's text.
    [[nodiscard]] QCoro::Task<std::optional<QString>> takeStep(qint64 id, QString step);
    // The warehouses (loaded anew) and every product; nothing with fewer than two warehouses or
    // no product.
    [[nodiscard]] QCoro::Task<std::optional<TransferChoices>> transferChoices();

private:
    static EntityListStateOptions listOptions();

    LoadGuard m_guard{this};
};

}  // namespace orvo
