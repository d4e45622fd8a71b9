#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class CompanySettingsState;
class CustomFieldsInlineSection;
class ElidedLabel;
class FlowGuard;
class LoadStateView;

// The page "company-settings": the custom-field definitions of customers and products, the
// company-wide typed settings and the custom settings.
class CompanySettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanySettingsScreen(QWidget* parent = nullptr);

    CompanySettingsState* state() const { return m_state; }
    CustomFieldsInlineSection* customerFields() const;
    CustomFieldsInlineSection* productFields() const;

private:
    void render();
    void buildSections();
    QWidget* buildGeneralCard(QWidget* parent);
    QWidget* buildCustomCard(QWidget* parent);
    void openSetting(std::optional<QString> key, QString value);
    [[nodiscard]] QCoro::Task<> runSetting(std::optional<QString> key, QString value);

    CompanySettingsState* m_state;
    // A setting's dialog (and the new setting's) is open once at a time.
    FlowGuard* m_flows;
    ElidedLabel* m_title = nullptr;
    QStackedLayout* m_stack = nullptr;
    LoadStateView* m_loadState = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<CustomFieldsInlineSection> m_customerFields;
    QPointer<CustomFieldsInlineSection> m_productFields;
    bool m_sectionsEditable = false;
    QWidget* m_general = nullptr;
    QWidget* m_custom = nullptr;
    QPointer<BusyButton> m_save;
    bool m_loadedOnce = false;
    int m_shownLoad = -1;
};

}  // namespace orvo
