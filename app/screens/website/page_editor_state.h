#pragma once

// The page editor without widgets: the page's fields, its product block, the company's global
// style, the opening load, the save (checks, body in the interface's key order, POST for a new
// page and PUT afterwards), the global style's save and the page's previous version.

#include "screens/website/page_media.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The product block of a page. Starts off, with the defaults of a new block.
struct ProductSettingsForm {
    bool enabled = false;
    QString layout = QStringLiteral("grid");
    std::optional<qint64> categoryId;
    QString limit = QStringLiteral("12");
    QString sort = QStringLiteral("newest");
    bool featuredOnly = false;
    bool showSearch = false;
    bool showPrice = true;
    // The settings as stored, when the block was read from them: what the user leaves as it was
    // read goes back as it came (its type, and its absence, included).
    std::optional<QJsonObject> stored;

    // The stored "product_settings": an object, or a text holding one; nothing for anything else.
    static std::optional<QJsonObject> decode(const QJsonValue& stored);
    // The form a stored object gives (missing keys take the defaults; "show_price" absent is on).
    static ProductSettingsForm read(const QJsonObject& settings);
    // The count as sent: the trimmed text as a decimal integer, 12 when empty; nothing when it is
    // text of another form.
    std::optional<qint64> limitValue() const;
    // The saved value, keys in the interface's order ("enabled" always true); a key whose field
    // is as it was read carries the stored value, or stays out when it was not stored; keys the
    // editor does not know follow as they came.
    OrderedJsonObject body() const;

    bool operator==(const ProductSettingsForm&) const = default;
};

class PageEditorState : public QObject {
    Q_OBJECT
public:
    explicit PageEditorState(std::optional<qint64> pageId, QObject* parent = nullptr);

    // The page's fields (texts as typed).
    QString title, slug, metaDescription, metaKeywords, html, css, js;
    // The company's global style.
    QString fontsImport, cssVariables, globalCss;
    // The instruction for the assistant.
    QString aiPrompt;
    bool isHome = false;
    bool isPublished = false;
    ProductSettingsForm products;
    int tab = 0;
    // The assistant filled the page since the last successful save: saves carry its instruction
    // and media summary.
    bool aiFilled = false;
    bool aiRunning = false;
    QString aiStatus;

    // The media files chosen for the assistant and their instructions (the media picker's).
    PageMedia& media() { return m_media; }
    const PageMedia& media() const { return m_media; }

    std::optional<qint64> pageId() const { return m_pageId; }
    void setPageId(std::optional<qint64> id) { m_pageId = id; }
    // The assistant created the page from the fields as they stand: they count as saved.
    void pageCreated(qint64 id);
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    // The editor's flows: a new page's creation (by Save or by the assistant), the global style's
    // save and the restore each run once at a time.
    FlowGuard& flows() { return m_flows; }
    const FlowGuard& flows() const { return m_flows; }
    static inline const QString kCreatePage = QStringLiteral("createPage");
    static inline const QString kSaveGlobal = QStringLiteral("saveGlobal");
    static inline const QString kRestore = QStringLiteral("restore");
    // A page without an id is being created (Save and Generate wait for it alike).
    bool creatingPage() const { return m_flows.isRunning(kCreatePage); }
    // The page's save, its creation or the global style's save is under way.
    bool writing() const { return m_saving || creatingPage() || m_flows.isRunning(kSaveGlobal); }
    bool slugTouched() const { return m_slugTouched; }
    const QList<QJsonObject>& categories() const { return m_categories; }
    const std::optional<QString>& historyLabel() const { return m_historyLabel; }
    // The failure of the last page read; while set nothing may be saved over the stored page.
    const std::optional<QString>& loadError() const { return m_loadError; }
    // "pages.edit", and a page that was read (or none to read).
    bool canEdit() const;
    bool mayWrite() const { return canEdit() && !m_loadError && !m_loading; }
    // The failure of the last read of the global style; while set the style is not written (the
    // empty fields would replace what every page shares).
    const std::optional<QString>& styleError() const { return m_styleError; }
    bool mayWriteStyle() const { return canEdit() && !m_styleError && !m_loading; }

    // The opening load: the global style, the product categories and, with an id, the page
    // (then its previous version, not awaited). Failed style or category reads count as empty.
    [[nodiscard]] QCoro::Task<> init();
    // The page read again after a failed read (Retry).
    [[nodiscard]] QCoro::Task<> reloadPage();
    // The global style read again after a failed read (Retry).
    [[nodiscard]] QCoro::Task<> reloadStyle();
    void applyPage(const QJsonObject& page);
    // The title as typed; the slug follows it while the slug was never typed, read or restored.
    void autoSlug(const QString& typedTitle);
    // The slug as typed: it stops following the title.
    void typeSlug(const QString& typedSlug);

    // Fields that differ from what was last read or saved, or an assistant's result not saved
    // yet; never while nothing may be written.
    bool hasUnsavedEdits() const;
    bool pageEdited() const;
    bool globalStyleEdited() const;

    // The first refusal of the checks before a save (its text), or nothing.
    std::optional<QString> checkSave() const;
    OrderedJsonObject saveBody() const;
    // Nothing once saved; else the refusal or failure text (empty while a save is under way).
    [[nodiscard]] QCoro::Task<std::optional<QString>> save();
    [[nodiscard]] QCoro::Task<std::optional<QString>> saveGlobal();
    [[nodiscard]] QCoro::Task<> refreshHistory();
    // POST the restore, then the page read again and applied; nothing once done, else the failure.
    [[nodiscard]] QCoro::Task<std::optional<QString>> restore();

    // The label of a kept version: "2024.03.05 First Last" (date from "saved_at", names left out
    // when empty), trimmed; may be empty.
    static QString historyLabelOf(const QJsonObject& version);
    // A category's label: "category_name", else "name", else "".
    static QString categoryLabel(const QJsonObject& category);

Q_SIGNALS:
    void changed();

private:
    // The media summary sent with a save after the assistant filled the page.
    QString mediaSummary() const;
    // What a save of the page, and one of the global style, would write.
    QJsonObject pageFields() const;
    QStringList globalStyleFields() const;
    // The style answer's fields into the editor's, or the failure kept.
    void applyStyle(const std::optional<QJsonObject>& style, const std::optional<QString>& failure);
    // The end of the page's read (`read` false: a new page, nothing to read): the page, or the
    // failure that blocks every write, then its previous version.
    void showPageRead(bool read, const QJsonObject& page, const std::optional<QString>& failure);

    PageMedia m_media;
    std::optional<qint64> m_pageId;
    QList<QJsonObject> m_categories;
    bool m_loading = true;
    bool m_saving = false;
    bool m_slugTouched = false;
    std::optional<QString> m_historyLabel;
    std::optional<QString> m_loadError;
    // As last read or saved; a save keeps what it sent, so what is typed meanwhile stays unsaved.
    QJsonObject m_savedPage;
    QStringList m_savedGlobalStyle;
    std::optional<QString> m_styleError;
    FlowGuard m_flows{this};
    LoadGuard m_loads{this};
    LoadGuard m_styleLoads{this};
    LoadGuard m_actions{this};
};

}  // namespace orvo
