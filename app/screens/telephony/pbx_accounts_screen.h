#pragma once

#include <QWidget>

namespace orvo {

// The administration page of the company's PBX accounts and their AI rules, pushed as a full
// page over the current one with its own title bar and back button (the shell's page header is
// not shown). For now it holds the title and an empty page area.
//
//     QCoro::Task<> shown = pushOwnHeaderPage(this, [](PushedPage&) -> QWidget* { return new PbxAccountsScreen; });
//     co_await std::move(shown);   // the user went back
class PbxAccountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PbxAccountsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
