#pragma once

// The screenshot tool's page registry. Each page lives in its own page_*.cpp and registers
// itself with ORVO_SCREEN_PAGE(name, render), where render(dir, file) writes <dir>/<file>.png.

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace screens {

using Render = std::function<bool(const QString& dir, const QString& file)>;

struct Page {
    QString name;
    Render render;
};

QList<Page>& pages();

struct Registrar {
    Registrar(const char* name, Render render) { pages().append({QString::fromLatin1(name), std::move(render)}); }
};

constexpr QSize kWindowSize(1440, 880);

// Lets timers, animations and queued work run for `ms`.
void settle(int ms = 150);

// Starts the stand-in server with its demo data (once per run), points the client at it and
// signs the demo user in (author: every permission). False when the server cannot start.
bool signIn();

// The stand-in's test control ("/__control/<what>"), for pages that plant an answer; an empty
// object before signIn().
QJsonObject control(const QString& what, const QJsonObject& body = {});

// Shows `widget` at `size`, lets it settle and writes it to <dir>/<file>.png.
bool save(QWidget* widget, const QString& dir, const QString& file, QSize size = kWindowSize);

}  // namespace screens

#define ORVO_SCREEN_PAGE_CAT2(a, b) a##b
#define ORVO_SCREEN_PAGE_CAT(a, b) ORVO_SCREEN_PAGE_CAT2(a, b)
#define ORVO_SCREEN_PAGE(name, ...) \
    static const screens::Registrar ORVO_SCREEN_PAGE_CAT(screenPage_, __LINE__)(name, __VA_ARGS__)
