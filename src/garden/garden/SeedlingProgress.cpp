/*
 * Shows one line of seedling news as two alternative rows inside one row layout. The ready row
 * holds a sparkles symbol and accent text. The progress row holds grey text and a small capsule
 * bar. A content binding recomputes the status from the store's bonsai; on each change it shows
 * one row, hides the other, writes the text into the shown row's label and sets the bar's fill
 * width.
 */
#include "garden/garden/SeedlingProgress.hpp"

#include "core/store/Store.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/controls/SymbolLabel.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace vesk {

// The 54 × 4 capsule with its filled part.
class SeedlingProgress::Bar final : public QWidget {
  public:
    explicit Bar(QWidget* parent) : QWidget(parent) {
        // The width is seedlingBarLength cut to a whole number of pixels; the height of 4 gives
        // the capsule a corner radius of 2.
        setFixedSize(static_cast<int>(seedlingBarLength), 4);
        // The bar takes no clicks, so they reach the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setFill(double width) {
        // An unchanged width causes no repaint, since the binding may report the same fill again.
        if (width == fill_) return;
        fill_ = width;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Presence::apply(painter, this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double h = height();
        painter.setBrush(Theme::surfaceHi());
        // A radius of half the height, 2 for 4, turns both ends into semicircles.
        painter.drawRoundedRect(QRectF(rect()), h / 2, h / 2);
        QColor fill = Theme::accent();
        fill.setAlphaF(0.75f);
        painter.setBrush(fill);
        // The fill grows from the left edge, over the track, with the same rounded ends.
        painter.drawRoundedRect(QRectF(0, 0, fill_, h), h / 2, h / 2);
    }

  private:
    double fill_ = 0;
};

SeedlingProgress::SeedlingProgress(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    auto* stack = rowLayout(this, 0);

    readyRow_ = new QWidget(this);
    auto* ready = rowLayout(readyRow_, 5);
    ready->addWidget(new SymbolLabel("sparkles", 9.5, Theme::accent(), readyRow_), 0, Qt::AlignVCenter);
    readyText_ = new TextLabel({}, Fonts::text(11, FontWeight::medium), Theme::accent(), readyRow_);
    readyText_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ready->addWidget(readyText_, 0, Qt::AlignVCenter);
    stack->addWidget(readyRow_);

    progressRow_ = new QWidget(this);
    auto* progress = rowLayout(progressRow_, 8);
    progressText_ = new TextLabel({}, Fonts::text(11), Theme::text3(), progressRow_);
    progressText_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // shown whole, never cut short
    progress->addWidget(progressText_, 0, Qt::AlignVCenter);
    bar_ = new Bar(progressRow_);
    progress->addWidget(bar_, 0, Qt::AlignVCenter);
    stack->addWidget(progressRow_);

    status_.bind(
        [this] { return seedlingStatus(store_.bonsai.get()); },
        [this](const ContentChange<SeedlingStatus>& change) {
            const SeedlingStatus& status = change.now;
            readyRow_->setVisible(status.ready);
            // Exactly one row is visible at a time, chosen by status.ready.
            progressRow_->setVisible(!status.ready);
            (status.ready ? readyText_ : progressText_)->setText(QString::fromStdString(status.text));
            // The fill is set even while the bar's row is hidden, so it is current when the
            // progress row shows again.
            bar_->setFill(status.barWidth);
        });
}

} // namespace vesk
