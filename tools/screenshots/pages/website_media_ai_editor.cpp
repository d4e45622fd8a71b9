// The page editor while its assistant works on the page (wide and narrow), and once the made page
// came back, with the success alert over it.

#include "screens.h"

#include "app_fixture.h"
#include "dev_server.h"

#include "screens/website/page_ai_generation.h"
#include "screens/website/page_editor_screen.h"
#include "screens/website/page_editor_state.h"
#include "screens/website/page_media.h"
#include "screens/website/website_controls.h"
#include "widgets/views/busy_button.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 820);

// The editor of the home page with two pictures chosen and an instruction, Generate pressed; with
// `finished` the job's answer is the made page (the success alert then shows over the editor).
bool shootGenerating(const QString& dir, const QString& file, QSize size, bool finished)
{
    if (!screens::signIn())
        return false;
    for (const char* what : {"media-reset", "website-reset", "website-ai-reset"})
        screens::server()->control(QString::fromLatin1(what));
    auto* editor = new PageEditorScreen(1);
    auto host = screens::hostScreen(editor, size);
    return screens::shootPage(
        host.get(), dir, file, size, [editor] { return editor->state()->loading(); },
        [editor, finished] {
            PageMedia& media = editor->state()->media();
            media.select({{QStringLiteral("id"), 1}, {QStringLiteral("file_url"), QStringLiteral("/uploads/media-1.png")},
                          {QStringLiteral("original_name"), QStringLiteral("storefront.png")}});
            media.select({{QStringLiteral("id"), 2}, {QStringLiteral("file_url"), QStringLiteral("/uploads/media-2.jpg")},
                          {QStringLiteral("original_name"), QStringLiteral("jazve-set.jpg")}});
            editor->setMediaCount(media.selectedCount());
            if (auto* prompt = editor->findChild<website::LabeledField*>(QStringLiteral("aiPromptField")))
                if (prompt->textEdit())
                    prompt->textEdit()->setPlainText(QStringLiteral("A warm landing page for the spring sale"));
            editor->aiGeneration()->start();
            // The assistant section in view, as for the user who pressed Generate.
            for (QWidget* w = editor->generateButton()->parentWidget(); w; w = w->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(w)) {
                    area->ensureWidgetVisible(editor->generateButton(), 0, 120);
                    break;
                }
            }
            screens::settle(600);
            if (finished) {
                const QJsonArray jobs = screens::server()->control(QStringLiteral("website-ai-jobs"))
                                            .value(QStringLiteral("data")).toArray();
                const QString job = jobs.isEmpty() ? QString() : jobs.last().toObject().value(QStringLiteral("job_id")).toString();
                const QJsonObject made{
                    {QStringLiteral("html"), QStringLiteral("<section class=\"hero\">\n  <h1>Spring sale</h1>\n  <p>Warm bread every morning.</p>\n</section>")},
                    {QStringLiteral("css"), QStringLiteral(".hero { padding: 48px; }")},
                    {QStringLiteral("js"), QString()}};
                orvo::test::plantAnswer(*screens::server(), QStringLiteral("/") + job,
                                        {{QStringLiteral("success"), true}, {QStringLiteral("status"), QStringLiteral("done")},
                                         {QStringLiteral("data"), made}});
            }
            // The first question goes out two seconds after the start.
            screens::settle(2600);
        });
}

}  // namespace

ORVO_SCREEN_PAGE("website-editor-generating", [](const QString& dir, const QString& file) {
    return shootGenerating(dir, file, screens::kWindowSize, false);
});

ORVO_SCREEN_PAGE("website-editor-generating-narrow", [](const QString& dir, const QString& file) {
    return shootGenerating(dir, file, kNarrow, false);
});

ORVO_SCREEN_PAGE("website-editor-generated", [](const QString& dir, const QString& file) {
    return shootGenerating(dir, file, screens::kWindowSize, true);
});
