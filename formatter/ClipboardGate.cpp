#include "ClipboardGate.h"

ClipboardAction DecideClipboardAction(const ClipboardSituation& s) {
    if (!s.automatic || !s.textOffered || s.appActive || s.ownCopy) return ClipboardAction::Ignore;
    if (s.busy) return ClipboardAction::RefuseBusy;
    return ClipboardAction::Process;
}
