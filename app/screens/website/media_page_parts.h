#pragma once

// Pieces the media pages and dialogs share: the page frame, the header's icon buttons, the delete question, and
// copying a file's address.

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

class QColor;
class QHBoxLayout;
class QVBoxLayout;
class QToolButton;
class QWidget;

namespace orvo {

class ElidedLabel;

// The frame of a media page: `page` becomes a page surface holding `outer` (no margins) with a
// header row first; the row holds the title (it wraps onto a second line) and the header's
// buttons, which go into `buttons`.
struct MediaPageFrame {
    QVBoxLayout* outer = nullptr;
    QHBoxLayout* bar = nullptr;
    ElidedLabel* title = nullptr;
    QHBoxLayout* buttons = nullptr;
};
MediaPageFrame makeMediaPageFrame(QWidget* page, int margin);
// Puts the buttons under the title, at the right, where a word of the title would not fit beside
// them; else beside it. Called when the page's width or the texts change.
void fitMediaPageBar(const MediaPageFrame& frame);

// A flat icon button of a page header (22-pixel icon, in the Tab order).
QToolButton* headerIconButton(const QString& icon, const QString& name, QWidget* parent);

// A flat icon button of a file's actions (copy, download, delete) with its tool tip.
QToolButton* fileActionButton(const QString& icon, const QString& tipKey, const QString& name, const QColor& colour,
                              QWidget* parent);

// A field under its caption, the caption wrapping in a narrow dialog.
QWidget* captionAbove(const QString& caption, QWidget* field, QWidget* parent);

// "Delete?" with `name` as the message, in the danger style; true when confirmed.
[[nodiscard]] QCoro::Task<bool> askDelete(QWidget* context, QString name);

// Puts the full address of the file of `record` on the clipboard and says so in a snack bar.
void copyFileUrl(QWidget* from, const QJsonObject& record);

}  // namespace orvo
