/*
 * Ignoring outranks refusing, so a change Pelbar would ignore is never reported as busy.
 */
#include "ClipboardGate.h"

TClipboardAction DecideClipboardAction(const TClipboardSituation& s) {
    if (!s.Automatic || !s.TextOffered || s.AppActive || s.OwnCopy) return TClipboardAction::Ignore;
    if (s.Busy) return TClipboardAction::RefuseBusy;
    return TClipboardAction::Process;
}
