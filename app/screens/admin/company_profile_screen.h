#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class CompanyProfileState;
class ElidedLabel;
class ExpandableCard;
class LoadStateView;
class NetworkImage;

// The page "company-profile": the company's name, web address, industry, regional defaults, logo,
// the assistant's knowledge base and the about texts, with the subscription shown read only.
class CompanyProfileScreen : public QWidget {
    Q_OBJECT
public:
    // The logo preview follows the address this long after the last key.
    static constexpr int kLogoDelayMs = 400;

    explicit CompanyProfileScreen(QWidget* parent = nullptr);

    CompanyProfileState* state() const { return m_state; }
    NetworkImage* logoPreview() const;
    ExpandableCard* aboutCard() const;

private:
    void render();
    void rebuild();
    QWidget* buildMainCard(QWidget* parent);
    QWidget* buildAboutCard(QWidget* parent);
    QWidget* buildSubscriptionCard(QWidget* parent);
    QLineEdit* lineEdit(QString* value, const QString& name, QWidget* parent);
    QPlainTextEdit* linesEdit(QString* value, const QString& name, int minLines, int maxLines, QWidget* parent);
    void applyRights();
    void showLogo();
    void toast(const QString& text);

    CompanyProfileState* m_state;
    ElidedLabel* m_title = nullptr;
    QStackedLayout* m_stack = nullptr;
    LoadStateView* m_loadState = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    bool m_built = false;
    bool m_aboutOpen = false;
    QList<QWidget*> m_profileEditors;
    QList<QWidget*> m_aboutEditors;
    QPointer<QLineEdit> m_name;
    QPointer<QWidget> m_logoRow;
    QPointer<NetworkImage> m_logo;
    QPointer<ExpandableCard> m_about;
    QPointer<BusyButton> m_save;
    QTimer m_logoTimer;
};

}  // namespace orvo
