/*
 * Replaces the modal loop of lookup windows with a test hook: each popups() call installs one
 * static PopupService as the modal service and returns its hook.
 */
#include "Popups.h"

#include "common/Messages.h"

namespace testsupport {

namespace {

class PopupService : public ModalService {
public:
    std::function<void(TfrmPopupWnd&)> hook;
    int run(QDialog& dialog) override
    {
        auto* popup = qobject_cast<TfrmPopupWnd*>(&dialog);
        // Other dialogs, or any dialog while the hook is empty, run the usual modal loop.
        if (!popup || !hook)
            return ModalService::run(dialog);
        hook(*popup);
        return popup->result();
    }
};

} // namespace

std::function<void(TfrmPopupWnd&)>& popups()
{
    static PopupService service;
    setModalService(&service);
    return service.hook;
}

} // namespace testsupport
