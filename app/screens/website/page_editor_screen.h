#pragma once

#include "screens/shell/pushed_pages.h"
#include "screens/website/page_ai_generation.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class Badge;
class BusyButton;
class ElidedLabel;
class ExpandableCard;
class LoadStateView;
class PageAiGeneration;
class PageEditorState;
class Spinner;

namespace website {
class CodeField;
class Dropdown;
class LabeledField;
class StatusBadge;
class TabBtn;
}  // namespace website

// The full-page editor of one website page: its data, SEO texts and product block on the left;
// a text preview, its HTML, CSS and JavaScript and the company's global style on the right. It
// closes its pushed page with true after a save (or once a page was created) and false
// otherwise; every way out asks first while it holds unsaved edits.
class PageEditorScreen : public QWidget, public EditingContent {
    Q_OBJECT
public:
    explicit PageEditorScreen(std::optional<qint64> pageId, QWidget* parent = nullptr);

    PageEditorState* state() const { return m_state; }
    static constexpr int kWideWidth = 900;
    static constexpr int kCompactWidth = 480;
    bool isWide() const { return m_wide; }

    // The fields the assistant and the media picker work with.
    std::optional<qint64> pageId() const;
    void setPageId(std::optional<qint64> id);
    QString titleText() const;
    void setTitleText(const QString& text);
    QString slugText() const;
    void setSlugText(const QString& text);
    QString aiPromptText() const;
    QString htmlText() const;
    QString cssText() const;
    QString jsText() const;
    void setCodeFields(const QString& html, const QString& css, const QString& js);
    void setGlobalStyleFields(const QString& fonts, const QString& variables, const QString& css);
    void setAiFilled(bool filled);
    // Shows the spinner in Generate and the status line under it while running.
    void setAiRunning(bool running, const QString& status = {});
    void selectTab(int index);
    int currentTab() const;
    // The media button's count badge (hidden at 0).
    void setMediaCount(int count);
    QPushButton* mediaButton() const { return m_media; }
    BusyButton* generateButton() const { return m_generate; }
    BusyButton* saveButton() const { return m_save; }
    QToolButton* restoreButton() const { return m_restore; }
    QToolButton* closeButton() const { return m_close; }
    // The assistant's run of this editor (Generate).
    PageAiGeneration* aiGeneration() const { return m_ai; }
    // The media picker over this editor's chosen media (the media button).
    [[nodiscard]] QCoro::Task<> openMedia();

    bool hasUnsavedEdits() const override;
    // The page and the global style, whichever holds edits; a failure is told in the snack bar.
    [[nodiscard]] QCoro::Task<bool> saveEdits() override;
    bool writing() const override;

    [[nodiscard]] QCoro::Task<> save();
    [[nodiscard]] QCoro::Task<> saveGlobal();
    [[nodiscard]] QCoro::Task<> restore();

Q_SIGNALS:
    // The editor finished: true after a save (also sent when it lies in no pushed page).
    void finished(bool saved);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildLeft();
    QWidget* buildRight();
    QWidget* buildProducts();
    QWidget* buildGlobalTab();
    void placeColumns(bool wide);
    void render();
    void renderProducts();
    void renderTexts();
    void renderHeaderWidth();
    void finish(bool saved);
    // Leaves the editor the way back does (asked first while edits are unsaved).
    void leave();
    // Connects Generate, the assistant's run and the media button (page_editor_assistant.cpp).
    void wireAssistant();
    // The assistant's result once the run ended: into the code fields, asked first when the code
    // was changed while the assistant worked; then the success alert.
    [[nodiscard]] QCoro::Task<> takeAiResult();
    void applyAiResult(const PageAiResult& result);
    // Whether `result` would overwrite code typed since the run began.
    bool overwritesTypedCode(const PageAiResult& result) const;

    PageEditorState* m_state;
    bool m_started = false;
    bool m_wide = true;
    bool m_built = false;
    // A save went through: the list below has something new whichever way the editor closes.
    bool m_savedOnce = false;
    QVBoxLayout* m_outer;
    LoadStateView* m_loadView;
    QWidget* m_page;
    QWidget* m_header;
    QWidget* m_tile;
    QVBoxLayout* m_body;
    LoadStateView* m_errorView;
    QWidget* m_columns;
    QWidget* m_left;
    QWidget* m_right;
    QScrollArea* m_leftScroll;
    QScrollArea* m_stackScroll;
    QWidget* m_divider;

    ElidedLabel* m_headTitle;
    ElidedLabel* m_headSlug;
    website::StatusBadge* m_headBadge;
    QToolButton* m_restore;
    BusyButton* m_save;
    QToolButton* m_close;

    website::LabeledField* m_title;
    website::LabeledField* m_slug;
    QCheckBox* m_home;
    QCheckBox* m_published;
    ExpandableCard* m_seo;
    website::LabeledField* m_metaDescription;
    website::LabeledField* m_metaKeywords;
    ExpandableCard* m_productsCard;
    website::StatusBadge* m_productsOn;
    QCheckBox* m_productsEnabled;
    QWidget* m_productFields;
    website::Dropdown* m_layout;
    website::Dropdown* m_category;
    website::LabeledField* m_limit;
    website::Dropdown* m_sort;
    QCheckBox* m_featured;
    QCheckBox* m_search;
    QCheckBox* m_prices;
    QPushButton* m_media;
    Badge* m_mediaCount;
    website::LabeledField* m_aiPrompt;
    BusyButton* m_generate;
    QLabel* m_aiStatus;
    PageAiGeneration* m_ai = nullptr;
    // The code fields as the assistant's run began (what it was sent), and its result until it
    // is taken.
    struct AiCode {
        QString html;
        QString css;
        QString js;
        QString fontsImport;
        QString variables;
        QString globalCss;
    };
    AiCode m_aiSent;
    std::optional<PageAiResult> m_aiResult;

    QList<website::TabBtn*> m_tabs;
    QScrollArea* m_tabScroll;
    QStackedWidget* m_tabStack;
    QLabel* m_previewText;
    QLabel* m_previewNote;
    website::CodeField* m_html;
    website::CodeField* m_css;
    website::CodeField* m_js;
    QBoxLayout* m_globalTop;
    QLabel* m_globalInfo;
    QPushButton* m_saveGlobal;
    // The failed read of the global style and its Retry, shown only while the read failed.
    QLabel* m_styleError;
    QPushButton* m_styleRetry;
    website::CodeField* m_fonts;
    website::CodeField* m_variables;
    website::CodeField* m_globalCss;
};

}  // namespace orvo
