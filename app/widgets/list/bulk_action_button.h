#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace orvo {

// A bulk action of the selection bar: a flat button with an icon and a label, both red for an
// action that destroys (delete), both in the accent colour otherwise.
QPushButton* bulkActionButton(const QString& icon, const QString& label, bool destructive, QWidget* parent);

}  // namespace orvo
