#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class DialogHeader;

// The frame a screen draws itself in when it is shown as a dialog: the dialogs' header
// (DialogHeader: close button, the bold title, the header actions), a divider, the body in a vertical scroll area with
// 16 around it, and an optional footer under a second divider. It is only as high as its
// contents need; the dialog limits it and the body scrolls.
//
// The close button asks the enclosing dialog to close: the hosted screen may refuse (its
// closeEvent ignores the event), so unsaved input is not lost by accident.
class DialogShell : public QWidget {
    Q_OBJECT
public:
    explicit DialogShell(const QString& title, QWidget* body = nullptr, const QList<QWidget*>& actions = {},
                         QWidget* footer = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // See DialogHeader::setTitleLines.
    void setTitleLines(int lines);
    // The body and the footer are owned from now on; the previous ones are deleted.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }
    void setFooter(QWidget* footer);
    QWidget* footer() const { return m_footer; }
    void addAction(QWidget* action);
    void setBodyInset(const QMargins& inset);
    // The header's close button ("dialogShellClose"): a screen disables it while it would refuse
    // to close anyway (a save runs).
    QToolButton* closeButton() const;

Q_SIGNALS:
    // The header's close button was pressed (after the close was asked for).
    void closeClicked();

private:
    DialogHeader* m_header;
    QScrollArea* m_scroll;
    QWidget* m_bodyHolder;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    QWidget* m_footerDivider;
    QWidget* m_footerHolder;
    QVBoxLayout* m_footerLayout;
    QWidget* m_footer = nullptr;
};

}  // namespace orvo
