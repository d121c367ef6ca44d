/*
 * Draws a tree card: a hand-painted thumbnail Area above title and subtitle labels. The content
 * sets texts, colours and help. Hover, highlight and lock set animated targets for scale and
 * border colour, and any change of these or of the image opacity repaints the area. The picture
 * comes from BonsaiThumbnails through a binding on seed and lock. A card asks for thumbnails only
 * from appear() on, and again when its seed or count changes.
 */
#include "garden/garden/TreeCard.hpp"

#include "garden/garden/TreeCardContent.hpp"
#include "shell/anim/PresencePainter.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/controls/PendingPicture.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Symbols.hpp"
#include "shell/theme/Theme.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vesk {
namespace {

constexpr double cornerRadius = 12;
// A locked tree is shown washed out.
constexpr double lockedSaturation = 0.35;
// A locked picture is also drawn at 55% opacity, on top of the washed-out colours.
constexpr double lockedOpacity = 0.55;
// Used only when a picture reaches a card already on screen that showed the leaf.
const Animation thumbnailFade = Animation::easeOut(0.25);

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QColor borderColor(CardBorder border) {
    switch (border) {
    case CardBorder::accent:
        return withAlpha(Theme::accent(), 0.8);
    case CardBorder::hovered:
        return Theme::text3();
    case CardBorder::hairline:
        return Theme::hairline();
    }
    // Reached only for a value outside the three cases.
    return Theme::hairline();
}

// The stored pixels as an image; a washed-out copy for a locked card.
QImage pictureOf(const gl::Frame& frame, bool locked) {
    // This QImage wraps the frame's pixel buffer without copying, at 4 bytes per pixel per row.
    const QImage shared(frame.rgba.data(), frame.width, frame.height, frame.width * 4,
                        QImage::Format_RGBA8888);
    if (!locked) return shared;
    // Writing through scanLine detaches this copy, so the loop changes its own pixels and never
    // the frame's.
    QImage copy = shared.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < copy.height(); ++y) {
        auto* pixel = copy.scanLine(y);
        for (int x = 0; x < copy.width(); ++x, pixel += 4) {
            // Luma uses the Rec. 709 weights on red, green and blue.
            const double luma = 0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2];
            // Each colour channel moves toward the luma to 35% of its distance; alpha is left
            // alone. For (200, 100, 0) the luma is 114.04, giving (144, 109, 74).
            for (int c = 0; c < 3; ++c)
                pixel[c] =
                    static_cast<uchar>(std::clamp(luma + lockedSaturation * (pixel[c] - luma), 0.0, 255.0));
        }
    }
    return copy;
}

// The part of the picture that fills `target` at its aspect ratio, centred.
QRectF filling(const QSizeF& picture, const QSizeF& target) {
    // A crop, not a squeeze: for a 200 × 100 picture in a 150 × 150 target the aspect is 1 and the
    // result is (50, 0, 100, 100), the centre square.
    const double aspect = target.width() / target.height();
    if (picture.width() / picture.height() > aspect) {
        const double width = picture.height() * aspect;
        return {(picture.width() - width) / 2, 0, width, picture.height()};
    }
    const double height = picture.width() / aspect;
    return {0, (picture.height() - height) / 2, picture.width(), height};
}

} // namespace

// The thumbnail area with room around it for the hover growth; it takes no input.
class TreeCard::Area final : public QWidget {
  public:
    Area(TreeCard& card, double height) : QWidget(&card), card_(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Extra height of 2 × overhang, 4 in all, leaves room for the thumbnail to grow on hover.
        setFixedHeight(int(height) + 2 * overhang);
        setMinimumWidth(10 + 2 * overhang);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {10 + 2 * overhang, height()}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        PresencePainter p(this, QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const double base = p.opacity();
        // The frame is the area minus the overhang on every side; scaling about its centre grows
        // it into that margin.
        const QRectF frame = QRectF(rect()).adjusted(overhang, overhang, -overhang, -overhang);
        const double scale = card_.scale_.value();
        p.translate(frame.center());
        p.scale(scale, scale);
        p.translate(-frame.center());

        QPainterPath shape;
        shape.addRoundedRect(frame, cornerRadius, cornerRadius);
        p.save();
        p.setClipPath(shape);
        p.fillRect(frame, Theme::surface());
        const bool locked = card_.content_.locked;
        // Without an image the leaf is drawn whatever the opacity animation holds.
        const double shown = card_.image_.isNull() ? 0.0 : card_.imageOpacity_.value();
        // Image and leaf cross-fade: at shown 0.4 the image draws at 0.4 (0.22 if locked) and the
        // leaf at 0.6.
        if (shown > 0) {
            p.setOpacity(base * shown * (locked ? lockedOpacity : 1.0));
            p.drawImage(frame, card_.image_, filling(card_.image_.size(), frame.size()));
        }
        if (shown < 1) {
            const double side = Symbols::extent(16);
            p.setOpacity(base * (1 - shown));
            Symbols::draw(p, QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side),
                          "leaf", 16, Theme::text3());
        }
        p.setOpacity(base);
        if (locked) {
            const double side = Symbols::extent(11);
            // 14 adds 7 of padding on each side, matching the 7 taken off below for the lock
            // symbol.
            const double diameter = side + 14;
            const QRectF badge(frame.center().x() - diameter / 2, frame.center().y() - diameter / 2, diameter,
                               diameter);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(Qt::black, 0.55));
            p.drawEllipse(badge);
            Symbols::draw(p, badge.adjusted(7, 7, -7, -7), "lock.fill", 11, Theme::text2());
        }
        // Restoring drops the clip, so the border stroke is not cut off at the frame's edge.
        p.restore();

        // Width depends on highlight alone, so hover changes only the border's colour.
        const double width = cardBorderWidth(cardBorder({.highlight = card_.content_.highlight}));
        // The pen is centred on the path; insetting by half its width, and the radius by the same,
        // keeps the stroke inside the frame.
        const double inset = width / 2;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(card_.border_.value(), width));
        p.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                          cornerRadius - inset);
    }

  private:
    TreeCard& card_;
};

TreeCard::TreeCard(BonsaiThumbnails& thumbs, Content content, double thumbnailHeight, QWidget* parent)
    : PaintedControl(parent), thumbs_(thumbs), content_(std::move(content)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Spacing of 5 − overhang, 3, since the area's bottom overhang already counts toward the gap.
    auto* column = columnLayout(this, 5 - overhang);
    area_ = new Area(*this, thumbnailHeight);
    column->addWidget(area_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // Indenting by overhang + 2 lines the texts up 2 px inside the thumbnail frame.
    texts->setContentsMargins(overhang + 2, 0, overhang + 2, 0);
    title_ = new TextLabel("", Fonts::text(11.5, FontWeight::medium), Theme::text(), this);
    subtitle_ = new TextLabel("", Fonts::text(10.5), Theme::text3(), this);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    column->addLayout(texts);

    auto repaint = [this] { area_->update(); };
    imageOpacity_.setOnChange(repaint);
    scale_.setOnChange(repaint);
    border_.setOnChange(repaint);
    // Starts the scale at 1 before applyContent sets its target.
    scale_.jump(1.0);
    applyContent();
    picture_.bind(
        [this] {
            const BonsaiThumbnails::Thumb* thumb = thumbs_.thumb(content_.seed);
            // A null frame means no thumbnail yet; the card then shows the leaf.
            return Picture{thumb ? thumb->image : nullptr, content_.locked};
        },
        [this](const ContentChange<Picture>& change) { showPicture(change.now); });
}

TreeCard::~TreeCard() = default;

void TreeCard::setContent(Content content) {
    if (content == content_) return;
    // Only seed or count need a new thumbnail; subtitle, highlight or lock changes do not.
    const bool redraw = content.seed != content_.seed || content.n != content_.n;
    content_ = std::move(content);
    applyContent();
    // Its own content, which no observed value tells of.
    picture_.refresh();
    // Cards not yet on screen ask nothing; appear() asks later.
    if (appeared_ && redraw) request();
}

void TreeCard::appear() {
    if (appeared_) return;
    appeared_ = true;
    // A card with an image already counts as arrived; otherwise it waits for one.
    PendingPicture::mark(*this,
                         image_.isNull() ? PendingPicture::State::awaited : PendingPicture::State::arrived);
    request();
}

void TreeCard::request() {
    thumbs_.request(content_.seed, content_.n);
}

void TreeCard::applyContent() {
    title_->setText(QString::fromStdString(treeCardTitle(content_.seed)));
    title_->setColor(content_.locked ? Theme::text2() : Theme::text());
    subtitle_->setText(QString::fromStdString(content_.subtitle));
    subtitle_->setColor(content_.highlight ? withAlpha(Theme::accent(), 0.9) : Theme::text3());
    setHelp(QString::fromStdString(treeCardHelp(content_.seed, content_.locked)));
    followHover();
}

void TreeCard::interactionChanged() {
    // Hover and press changes animate; applyContent calls followHover outside this wrapper.
    withAnimation(Animation::tarnelFast, [this] { followHover(); });
}

void TreeCard::followHover() {
    const CardState state{.highlight = content_.highlight, .hover = isHovered(), .locked = content_.locked};
    scale_.set(cardScale(state));
    border_.set(borderColor(cardBorder(state)));
}

void TreeCard::showPicture(const Picture& picture) {
    // Fades in only when a card that showed the leaf gets its first picture.
    const bool arriving = picture.frame && image_.isNull() && appeared_;
    // A missing frame clears the image, which brings the leaf back.
    image_ = picture.frame ? pictureOf(*picture.frame, picture.locked) : QImage();
    // Only an on-screen card without an image is awaited.
    PendingPicture::mark(*this, appeared_ && image_.isNull() ? PendingPicture::State::awaited
                                                             : PendingPicture::State::arrived);
    // A replaced picture, or one before appear(), shows at once without the fade.
    if (arriving)
        imageOpacity_.animate(1.0, thumbnailFade);
    else
        imageOpacity_.jump(picture.frame ? 1.0 : 0.0);
}

} // namespace vesk
