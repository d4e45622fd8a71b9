#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace orvo {

// The contact lists: all contacts ("contacts-all", started with the global search text), leads
// ("contacts-leads", type "lead") and customers ("contacts-customers", type "customer").
class ContactsScreen : public QWidget {
    Q_OBJECT
public:
    // `contactType` "lead", "customer" or none for all contacts; `titleKey` none means
    // "nav.contacts.all"; the list starts filtered by `initialSearch`.
    explicit ContactsScreen(std::optional<QString> contactType = std::nullopt,
                            std::optional<QString> titleKey = std::nullopt,
                            std::optional<QString> initialSearch = std::nullopt, QWidget* parent = nullptr);

    const std::optional<QString>& contactType() const { return m_contactType; }
    const std::optional<QString>& titleKey() const { return m_titleKey; }
    const std::optional<QString>& initialSearch() const { return m_initialSearch; }

private:
    std::optional<QString> m_contactType;
    std::optional<QString> m_titleKey;
    std::optional<QString> m_initialSearch;
};

}  // namespace orvo
