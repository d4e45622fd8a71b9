#pragma once

// The server calls of the marketing pages: campaigns (the list itself is read by the list page
// from kCampaigns).

#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace orvo::marketing_api {

// The campaign list, and the address of its AI generation.
inline const QString kCampaigns = QStringLiteral("/marketing-posts/campaigns");
inline const QString kCampaignsGenerateAi = QStringLiteral("/marketing-posts/campaigns/generate-ai");

QString campaignPath(qint64 id);

// The record at `path` as the server has it now (the answer's "data" when it is an object); `row`
// itself when it cannot be read. Never throws.
[[nodiscard]] QCoro::Task<QJsonObject> recordOr(QString path, QJsonObject row);

// One campaign; its record is the answer's "data".
[[nodiscard]] QCoro::Task<QJsonObject> campaign(qint64 id);
// The campaign form's body, sent with its members (and theirs) in the order they were built.
[[nodiscard]] QCoro::Task<QJsonObject> createCampaign(OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> updateCampaign(qint64 id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteCampaign(qint64 id);

}  // namespace orvo::marketing_api
