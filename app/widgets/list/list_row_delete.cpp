#include "widgets/list/list_row_delete.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_state.h"

#include <QPointer>

namespace orvo {

QCoro::Task<std::optional<QString>> deleteListRow(EntityListState* list, QString path)
{
    QPointer<EntityListState> alive(list);
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(path);
        co_await std::move(call);
    } catch (const ApiException& failure) {
        co_return failure.error();
    }
    if (alive)
        spawn(alive->refresh());
    co_return std::nullopt;
}

}  // namespace orvo
