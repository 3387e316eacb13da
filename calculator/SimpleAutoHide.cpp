/*
 * Works out the auto-hide steps of a bar docked at the screen's top: Tick runs at each poll and
 * SlideTop at each slide-timer firing. They share three flags: a slide waiting to take effect,
 * slides refused by the window manager, and the bar hidden at the edge. SlideTop records the top
 * it asks for. Later Ticks compare the bar's reported top with that value. After SlideChecks polls
 * without a match, slides count as refused for good, and each later slide hides the bar instead.
 */
#include "SimpleAutoHide.h"

TAutoHideStep TSimpleAutoHide::Tick(const TAutoHideView& view) {
    if (hiddenAtEdge_) {
        const bool atEdge = view.pointer.y() <= view.screen.top() &&
                            view.pointer.x() >= view.bar.left() &&
                            view.pointer.x() <= view.bar.right();
        if (!atEdge) return TAutoHideStep::None;
        hiddenAtEdge_ = false;
        return TAutoHideStep::ShowAtEdge;
    }
    if (pendingSlide_) {
        // The move is answered by the window manager a moment later; a bar that stays lower
        // than asked was kept on screen.
        if (view.bar.top() == pendingTop_) {
            pendingSlide_ = false;
        } else if (++pendingChecks_ >= SlideChecks) {
            pendingSlide_ = false;
            refused_ = true;
            hiddenAtEdge_ = true;
            return TAutoHideStep::HideAtEdge;
        } else {
            return TAutoHideStep::None;
        }
    }
    if (!IsDocked(view.bar, view.screen)) return TAutoHideStep::None;
    if (view.pointerOnBar || view.typing) return TAutoHideStep::ShowFully;
    return TAutoHideStep::StartSlideTimer;
}

bool TSimpleAutoHide::SlideTop(const QRect& bar, const QRect& screen, int* top, bool* hide) {
    *hide = false;
    if (hiddenAtEdge_ || !IsDocked(bar, screen)) return false;
    // A 35-pixel bar on a screen whose top is 0 gives slid = 0 + 5 - 35 = -30, so 5 pixels stay on
    // screen.
    const int slid = screen.top() + VisibleStrip - bar.height();
    if (bar.top() == slid) return false;
    if (refused_) {
        hiddenAtEdge_ = true;
        *hide = true;
        return true;
    }
    *top = slid;
    pendingSlide_ = true;
    pendingTop_ = slid;
    pendingChecks_ = 0;
    return true;
}
