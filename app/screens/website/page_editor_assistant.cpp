// The page editor's assistant and media picker: Generate runs the page generation over the
// editor's fields, its result fills the code and global style fields, and the media button opens
// the picker over the editor's chosen media.

#include "screens/website/page_editor_screen.h"

#include "i18n/website_table.h"
#include "screens/website/media_library_modal.h"
#include "screens/website/page_ai_generation.h"
#include "screens/website/page_editor_state.h"
#include "screens/website/page_media.h"
#include "screens/website/website_text.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QPointer>
#include <QPushButton>

#define L QStringLiteral

namespace orvo {

// Connects the run to the editor in both directions: the options let it read the fields, and its
// signals write back into the state. It needs the Generate and media buttons, so the constructor
// calls it after the columns are built.
void PageEditorScreen::wireAssistant()
{
    PageAiGenerationOptions options;
    options.fields = [this] {
        return PageAiFields{m_state->pageId(), m_state->title, m_state->slug, m_state->html, m_state->css,
                            m_state->js, m_state->aiPrompt, buildMediaSummary(m_state->media())};
    };
    options.slugify = website::slugify;
    options.flows = &m_state->flows();
    options.createKey = PageEditorState::kCreatePage;
    m_ai = new PageAiGeneration(std::move(options), this);
    m_ai->setResultShown([this] { return takeAiResult(); });

    // Both values are read afresh from the run, so one handler serves the busy, running and status
    // signals.
    const auto showRun = [this] { setAiRunning(m_ai->running(), m_ai->status()); };
    connect(m_ai, &PageAiGeneration::busyChanged, this, showRun);
    connect(m_ai, &PageAiGeneration::runningChanged, this, showRun);
    // The job is sent the code as it stands now: what the user types from here on is theirs.
    connect(m_ai, &PageAiGeneration::runningChanged, this, [this](bool running) {
        // The global style fields are copied as well, although the job is not sent them, because
        // overwritesTypedCode() compares them with the result's style.
        if (running)
            m_aiSent = {m_state->html, m_state->css, m_state->js, m_state->fontsImport, m_state->cssVariables, m_state->globalCss};
    });
    connect(m_ai, &PageAiGeneration::statusChanged, this, showRun);
    connect(m_ai, &PageAiGeneration::titleFilled, this, [this](const QString& title, const QString& slug) {
        // Stored without a redraw; setSlugText() below renders once and shows both.
        m_state->title = title;
        setSlugText(slug);
    });
    connect(m_ai, &PageAiGeneration::pageCreated, m_state, &PageEditorState::pageCreated);
    // This handler runs before takeAiResult() is awaited, so a result parked in m_aiResult is
    // already there when the question is asked.
    connect(m_ai, &PageAiGeneration::resultReady, this, [this](const PageAiResult& result) {
        // Over code typed while the job ran, the result waits for the user's word.
        if (overwritesTypedCode(result))
            m_aiResult = result;
        else
            applyAiResult(result);
    });
    connect(m_ai, &PageAiGeneration::failed, this, [this](const QString& message) { showSnackBar(this, message); });
    onPress(m_generate, [ai = QPointer<PageAiGeneration>(m_ai)] {
        if (ai)
            ai->start();
    });
    onPress(m_media, [this] { spawn(openMedia()); });
}

// Compares the fields with the copy taken at the job's start. Style edits count only when the
// result brings a style: if the user typed global CSS and the job returned page code alone,
// nothing of theirs is replaced and no question is needed.
bool PageEditorScreen::overwritesTypedCode(const PageAiResult& result) const
{
    const bool code = m_state->html != m_aiSent.html || m_state->css != m_aiSent.css || m_state->js != m_aiSent.js;
    const bool style = result.globalStyle
                       && (m_state->fontsImport != m_aiSent.fontsImport || m_state->cssVariables != m_aiSent.variables
                           || m_state->globalCss != m_aiSent.globalCss);
    return code || style;
}

void PageEditorScreen::applyAiResult(const PageAiResult& result)
{
    // Without a style in the result the three global fields keep their text.
    if (result.globalStyle)
        setGlobalStyleFields(result.globalStyle->fontsImport, result.globalStyle->variables, result.globalStyle->cssCode);
    setAiFilled(true);
    // Tab 0 is the preview. It is set before setCodeFields(), whose render then shows the new code
    // and the tab together.
    m_state->tab = 0;
    setCodeFields(result.html, result.css, result.js);
}

QCoro::Task<> PageEditorScreen::takeAiResult()
{
    QPointer<PageEditorScreen> self(this);
    // The exchange empties m_aiResult, so a waiting result is asked about once and cannot turn up
    // again after a later run.
    if (const std::optional<PageAiResult> waiting = std::exchange(m_aiResult, std::nullopt)) {
        ConfirmOptions ask;
        ask.title = i18n::trW(L("wp.assistant"));
        ask.type = ConfirmType::warning;
        QCoro::Task<bool> asking = showAppConfirm(this, i18n::trW(L("wp.aiReplaceTyped")), i18n::trW(L("wp.aiReplace")),
                                                  i18n::trW(L("wp.aiKeepMine")), ask);
        const bool replace = co_await std::move(asking);
        // Keeping the typed code drops the whole result, and the success alert with it. The
        // pointer is tested first because the screen may have gone while the question was open.
        if (!self || !replace)
            co_return;
        applyAiResult(*waiting);
    }
    AlertOptions options;
    options.title = i18n::trW(L("wp.assistant"));
    options.type = ConfirmType::success;
    QCoro::Task<> alert = showAppAlert(this, i18n::trW(L("wp.pageCreatedSuccess")), options);
    co_await std::move(alert);
}

QCoro::Task<> PageEditorScreen::openMedia()
{
    QPointer<PageEditorScreen> self(this);
    // "Choose" redraws the editor at once, so the count badge follows.
    std::function<void()> changed = [self] {
        if (self)
            self->render();
    };
    // The picker works on the state's own media object, so the choice is in place for the next
    // Generate without being copied back.
    QCoro::Task<> shown = showMediaLibraryModal(this, &m_state->media(), std::move(changed));
    co_await std::move(shown);
}

}  // namespace orvo
