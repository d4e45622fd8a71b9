#pragma once

#include <QWidget>

namespace orvo {

// The page "contacts-archive": archived contacts.
class ContactsArchiveScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContactsArchiveScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
