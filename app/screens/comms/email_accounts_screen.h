#pragma once

#include <QWidget>

namespace orvo {

// The administration page of the company's mailboxes, pushed as a full page over the current
// one with its own title bar and back button (the shell's page header is not shown). For now it
// holds the title and an empty page area.
//
//     QCoro::Task<> shown = pushOwnHeaderPage(this, [](PushedPage&) -> QWidget* { return new EmailAccountsScreen; });
//     co_await std::move(shown);   // the user went back
class EmailAccountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmailAccountsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
