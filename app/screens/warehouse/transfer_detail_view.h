#pragma once
// The detail sheet of one transfer: its number and status, the route, the item lines, the notes,
// and the one step its status and the user's right allow, which closes the sheet with "ship" or
// "receive".
#include <QJsonObject>
#include <QWidget>

namespace orvo {

class TransferDetailView : public QWidget {
    Q_OBJECT
public:
    TransferDetailView(const QJsonObject& detail, bool manage, QWidget* parent = nullptr);
};

}  // namespace orvo
