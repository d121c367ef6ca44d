/*
 * Builds the panel window and drives it from UI state. show creates the TarnelPanel, the view tree
 * under TarnelRoot, and the observers, screen signals and pointer monitor; it must run first,
 * because the other methods return early while panel_ or root_ is missing. Geometry flows one way:
 * reposition reads the target screen into screenFrame_, hands metrics to the UI, places the panel,
 * then updateShapes sets the input area and drawn outline from the root's animated frame. Pointer
 * positions, from a global monitor and from the app-wide event filter, become hover and collapse
 * decisions through MouseTracking. Key presses on the panel become UI changes or editing commands
 * through panelKeyAction.
 */
#include "shell/panel/TarnelController.hpp"

#include "core/store/Store.hpp"
#include "platform/GlobalPointerMonitor.hpp"
#include "platform/QtPanelKeys.hpp"
#include "platform/X11Panel.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/panel/PanelKeys.hpp"
#include "shell/panel/PanelRules.hpp"
#include "shell/panel/TarnelPanel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/views/ExpandedView.hpp"
#include "shell/views/TarnelRoot.hpp"
#include "shell/views/TarnelSnapshot.hpp"
#include "shell/views/TarnelView.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace vesk {
namespace {

QSizeF sizeOf(const TarnelUI& ui) {
    const auto s = ui.size();
    return QSizeF(s.width, s.height);
}

// Sends an editing command to the focused text field, as the platform's responder chain would.
void sendToFocusedField(PanelKeyAction action) {
    QWidget* focus = QApplication::focusWidget();
    // A generic lambda, instantiated once for each field type: the three field classes share these
    // method names but no base class that declares them.
    auto run = [&](auto* field) {
        switch (action) {
        case PanelKeyAction::selectAll:
            field->selectAll();
            break;
        case PanelKeyAction::undo:
            field->undo();
            break;
        case PanelKeyAction::redo:
            field->redo();
            break;
        case PanelKeyAction::cut:
            field->cut();
            break;
        case PanelKeyAction::copy:
            field->copy();
            break;
        case PanelKeyAction::paste:
            field->paste();
            break;
        // Non-editing actions do nothing here; handleKey deals with them before reaching this.
        default:
            break;
        }
    };
    // With no text field focused, the command is dropped.
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        run(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        run(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        run(rich);
}

// True only when one of the three text field classes has focus; handleKey passes it on so keys can
// act differently while typing.
bool editingText() {
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
           qobject_cast<QTextEdit*>(focus);
}

} // namespace

TarnelController::TarnelController(Store& store, TarnelUI& ui, X11Display* display, MainQueue& queue,
                                   FileSystem& files, MenuServices menuServices, PanelOptions options)
    : store_(store), ui_(ui), display_(display), queue_(queue), files_(files),
      menuServices_(std::move(menuServices)), options_(options) {}

TarnelController::~TarnelController() = default;

void TarnelController::show() {
    // The panel comes first, because the root is parented to it and sized from it.
    panel_ = std::make_unique<TarnelPanel>(display_);
    auto* tarnel =
        new TarnelView(ui_, new ExpandedView(store_, ui_, menuServices_, factories_), menuServices_);
    root_ = new TarnelRoot(ui_, tarnel, panel_.get());
    root_->setGeometry(0, 0, panel_->width(), panel_->height());
    // A click on the tarnel expands it, with no particular target given.
    tarnel->setOnClick([this] { ui_.expand(std::nullopt); });
    // The outline changes each frame of an animation, so the shapes are set again on every change.
    root_->setOnOutlineChanged([this] { updateShapes(); });
    if (factories_.revealPanel) root_->setSatellite(factories_.revealPanel(root_));
    // Placed and shaped before it is shown, so it never appears at a stale position.
    reposition();
    // App-wide, so this object sees the keys and mouse events of every widget, including menus and
    // fields.
    qApp->installEventFilter(this);
    panel_->show();
    // Heard as an event: the panel takes the keyboard as the tarnel opens and gives it up as it closes.
    observations_.watch(ui_.expanded, [this] { expandedChanged(ui_.expanded.get()); });
    installMonitors();
    auto* app = qApp;
    connect(app, &QGuiApplication::screenAdded, this, [this] { reposition(); });
    connect(app, &QGuiApplication::screenRemoved, this, [this] { reposition(); });
    connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { reposition(); });
    // Only the screens present now are connected; a screen added later still triggers reposition
    // through screenAdded.
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, [this] { reposition(); });
    // Another application taking the focus closes the tarnel; our own menus do not count.
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A pinned tarnel stays open when another application becomes active.
        if (state != Qt::ApplicationActive && !options_.pinned) ui_.collapse();
    });
}

void TarnelController::reposition() {
    QScreen* screen = TarnelPanel::targetScreen();
    // With no target screen, the last placement is kept.
    if (!screen) return;
    screenFrame_ = TarnelPanel::screenFrame(*screen);
    ui_.setMetrics(screenMetrics(screenFrame_, TarnelPanel::availableFrame(*screen)));
    panel_->place(screenFrame_);
    updateShapes();
}

PanelRect TarnelController::tarnelRect() const {
    const QSizeF size = sizeOf(ui_);
    return PanelGeometry::tarnelRect(screenFrame_, size.width(), size.height());
}

void TarnelController::updateShapes() {
    // Outline changes and screen signals can arrive before show has built both.
    if (!panel_ || !root_) return;
    // The shapes follow the animated outline, so that the growing panel is clickable and
    // seen at once.
    const QRectF frame = root_->tarnelFrame();
    panel_->setInputArea(
        PanelGeometry::inputShape(screenFrame_, frame.width(), frame.height(), panel_->devicePixelRatioF()));
    panel_->setDrawn(root_->drawnOutline(), TarnelRoot::haloPoints);
}

void TarnelController::expandedChanged(bool expanded) {
    // The hover is checked again after the focus change, since MouseTracking is also given the
    // expanded state.
    if (expanded)
        panel_->takeFocus();
    else
        panel_->giveUpFocus();
    trackMouse();
}

void TarnelController::installMonitors() {
    // Without an X11 display there is no global monitor: hover comes only from the event filter,
    // and clicks outside are not seen.
    if (!display_) return;
    pointer_ = std::make_unique<GlobalPointerMonitor>(
        *display_, queue_, [this] { trackMouse(); }, [this](std::uint32_t time) { clickedOutside(time); });
}

void TarnelController::trackMouse() {
    // Nothing happens when the pointer is ignored by option, when there is no X11 connection, or
    // when the pointer cannot be read.
    if (options_.pointerIgnored || !panel_ || !panel_->x11()) return;
    const auto pointer = panel_->x11()->pointer();
    if (!pointer) return;
    const auto verdict = MouseTracking::track(*pointer, tarnelRect(), ui_.expanded.get());
    // No verdict leaves the hover as it is.
    if (!verdict) return;
    // Only an actual change of hover is animated, so repeated moves start no animations.
    if (verdict->hover != ui_.hovering.get())
        withAnimation(Animation::tarnel, [&] { ui_.setHovering(verdict->hover); });
}

void TarnelController::clickedOutside(std::uint32_t pressTime) {
    if (!panel_ || !panel_->x11()) return;
    const auto pointer = panel_->x11()->pointer();
    if (!pointer) return;
    // A quick click on a menu entry has closed the menu by the time this runs; the press
    // itself, seen by the menu with the same server time, tells it was ours.
    const bool ownWindow =
        QApplication::activePopupWidget() != nullptr || (pressTime != 0 && pressTime == ownPressTime_);
    if (MouseTracking::clickCollapses(*pointer, tarnelRect(), ui_.expanded.get(), options_.pinned, ownWindow))
        ui_.collapse();
}

bool TarnelController::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the panel window go to handleKey; returning its result consumes the key
    // when it was handled.
    if (watched == panel_.get() && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<const QKeyEvent&>(*event));
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        ownPressTime_ = static_cast<std::uint32_t>(static_cast<const QMouseEvent*>(event)->timestamp());
    // The pointer over our own window: the global monitor does not see it on every server.
    if ((type == QEvent::Enter || type == QEvent::Leave || type == QEvent::MouseMove) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == panel_.get())
        trackMouse();
    // The filter never consumes these events; they go on as usual.
    return QObject::eventFilter(watched, event);
}

bool TarnelController::handleKey(const QKeyEvent& event) {
    // The key's meaning depends on this snapshot of UI and store state, all of it taken before any
    // action changes it.
    PanelKeyContext context;
    context.expanded = ui_.expanded.get();
    context.inPanel = true;
    context.detailOpen = ui_.detailID.get().has_value();
    context.gardenOpen = ui_.gardenOpen.get();
    context.tourRunning = ui_.tour.get().has_value();
    context.focusTab = ui_.tab.get() == TarnelUI::Tab::focus;
    context.editingText = editingText();
    context.timerRunning = store_.timer.get().runningSince.has_value();
    const PanelKeyAction action = panelKeyAction(panelKeyPress(event), context);
    auto selectTab = [this](TarnelUI::Tab tab) {
        withAnimation(Animation::tarnel, [&] { ui_.select(tab); });
    };
    switch (action) {
    // Returning false lets the focused widget receive the key as usual.
    case PanelKeyAction::passOn:
        return false;
    case PanelKeyAction::closeDetail:
        withAnimation(Animation::tarnelFast, [&] { ui_.closeDetail(); });
        break;
    case PanelKeyAction::closeGarden:
        withAnimation(Animation::tarnelFast, [&] { ui_.closeGarden(); });
        break;
    case PanelKeyAction::collapse:
        ui_.collapse();
        break;
    case PanelKeyAction::selectTasks:
        selectTab(TarnelUI::Tab::tasks);
        break;
    case PanelKeyAction::selectBonsai:
        selectTab(TarnelUI::Tab::bonsai);
        break;
    case PanelKeyAction::selectFocus:
        selectTab(TarnelUI::Tab::focus);
        break;
    case PanelKeyAction::selectStats:
        selectTab(TarnelUI::Tab::stats);
        break;
    case PanelKeyAction::newTask:
        // The task list is selected and any detail closed before focus on the add field is
        // requested, so the request meets the list screen.
        selectTab(TarnelUI::Tab::tasks);
        withAnimation(Animation::tarnelFast, [&] { ui_.closeDetail(); });
        ui_.requestFocusAdd();
        break;
    case PanelKeyAction::pauseTimer:
        withAnimation(Animation::tarnelFast, [&] { store_.pause(); });
        break;
    case PanelKeyAction::resumeTimer:
        withAnimation(Animation::tarnelFast, [&] { store_.resume(); });
        break;
    default:
        // Editing actions go to the focused field; any other unlisted action is consumed with no
        // effect.
        sendToFocusedField(action);
        break;
    }
    // Every action except passOn consumes the key.
    return true;
}

bool TarnelController::snapshot(const std::filesystem::path& to) {
    // There is nothing to snapshot before show has built the root.
    if (!root_) return false;
    return TarnelSnapshot::write(*root_, sizeOf(ui_), ui_.reveal.get().has_value(), files_, to).written;
}

} // namespace vesk
