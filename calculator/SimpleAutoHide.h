// When the compact bar, docked at the screen's top edge, slides up out of sight and comes back.
// Widget-free: the bar reports what it sees and carries out the step it gets back.
#pragma once

#include <QPoint>
#include <QRect>

// What the bar sees at one poll.
struct TAutoHideView {
    QRect bar;         // its frame, in screen coordinates
    QRect screen;      // the screen it is docked to
    QPoint pointer;    // the mouse pointer
    bool pointerOnBar; // the pointer is over the bar's shown part
    bool typing;       // the bar is the active window and its input box has the focus
};

enum class TAutoHideStep {
    None,
    ShowFully,       // stop the slide timer; top := the screen's top
    StartSlideTimer, // start it unless it runs
    HideAtEdge,      // the window manager keeps the bar on screen: hide it instead
    ShowAtEdge,      // the pointer touched the top edge: show the hidden bar at the top
};

class TSimpleAutoHide {
public:
    // Only this much of a slid-up bar stays on screen.
    static constexpr int VisibleStrip = 5;
    // The bar is docked when its top is at most this far below the screen's top.
    static constexpr int DockedMargin = 2;
    // Polls a refused slide is given to take effect.
    static constexpr int SlideChecks = 4;

    static bool IsDocked(const QRect& bar, const QRect& screen) {
        return bar.top() - screen.top() <= DockedMargin;
    }

    // True when a poll has nothing to do: the bar is not docked, not hidden and no slide waits.
    bool Idle(const QRect& bar, const QRect& screen) const {
        return !hiddenAtEdge_ && !pendingSlide_ && !IsDocked(bar, screen);
    }
    // Every poll.
    TAutoHideStep Tick(const TAutoHideView& view);
    // The slide timer: the top to move a docked bar to, or nothing. Once the window manager has
    // refused a slide, the answer is HideAtEdge through *hide instead.
    bool SlideTop(const QRect& bar, const QRect& screen, int* top, bool* hide);
    // The bar was shown again by other means (the tray, the clipboard): no longer hidden.
    void Reset() {
        hiddenAtEdge_ = false;
        pendingSlide_ = false;
    }
    bool HiddenAtEdge() const { return hiddenAtEdge_; }
    bool SlidesRefused() const { return refused_; }

private:
    bool hiddenAtEdge_ = false;
    bool refused_ = false;
    bool pendingSlide_ = false;
    int pendingTop_ = 0;
    int pendingChecks_ = 0;
};
