#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "effects/TProEffectImage.h"
#include "pixtool/PreviewWorker.h"
#include "platform/Bitmap.h"

namespace papyra::editor {

// The filter dialog's behaviour: a saved copy of the picture, from which every
// preview starts and which undoes the preview after a cancel.
//
// Slider moves are coalesced: a move only records the position and asks the
// dialog (once) to call runPending() when its event loop is free. The preview
// is then computed by the worker from the saved copy (the repeated filters
// continue from the worker's last picture, or from one it kept on the way,
// with the same pixels) while the dialog stays responsive; the picture shows it
// when it is done. A newer position supersedes the one being computed: while
// the slider is dragged the running preview is still shown (the drag goes on
// showing pictures), otherwise, and at the release, it is abandoned and never
// shown. Showing, ticking the preview box and OK compute at once, after the
// worker has stopped; OK from the saved copy, whatever was pending.
//
// The worker and the dialog's thread never run an effect at the same time
// (the effects share one random generator): every step that computes here
// first waits for the worker.
class FilterPreview {
  public:
    // `schedule` arranges for runPending() to be called soon. Without a
    // worker previews are computed at once, in runPending().
    FilterPreview(TProEffectImage& image, int effectNumber, std::function<void()> schedule,
                  std::unique_ptr<PreviewWorker> worker = nullptr);
    ~FilterPreview();

    const Bitmap& savedBitmap() const { return mSaved; }
    Bitmap takeSavedBitmap();

    // The dialog shows: the first preview, whatever the check box says.
    void shown(int position);
    // The slider moved; previews only while the check box is ticked.
    void positionChanged(int position, bool preview);
    // The slider is held (true) or released (false).
    void setDragging(bool dragging);
    // The check box was ticked (preview at the position) or cleared (the saved copy).
    void previewToggled(bool preview, int position);
    // OK: the effect at the position from the saved copy; nothing stays pending.
    void accept(int position);
    // Starts computing the newest requested position, if any and the worker is free.
    void runPending();
    // A position waits to be computed or is being computed.
    bool pending() const { return mPending || mRunning; }
    // A preview is being computed and no newer position waits.
    bool computingNewest() const { return mRunning && !mPending; }

  private:
    struct Result {
        bool cancelled = false;
        Bitmap picture;
        std::exception_ptr error;
    };

    // On the worker: the picture for the position, into `result`.
    void compute(int position, const std::atomic<bool>& cancel, Result& result);
    // For a repeated filter: the worker's picture at the largest position at
    // or below `position` it can reach without steps.
    void startAtOrBelow(int position);
    // One more step of a repeated filter.
    void step();
    // Back on the dialog's thread.
    void finished(int ticket, Result& result);
    void show(Result& result);
    // Computes the position here, as the worker would, and shows it.
    void computeHere(int position);
    // Stops the running job (waiting for it); its result is never shown.
    void abandon();
    void cancelRunning();

    TProEffectImage& mImage;
    int mEffectNumber;
    std::function<void()> mSchedule;
    Bitmap mSaved;
    int mPendingPosition = 0;
    bool mPending = false;
    bool mScheduled = false;
    bool mDragging = false;
    bool mRunning = false;
    int mTicket = 0;  // of the running job; a finished job with another one is ignored
    std::shared_ptr<std::atomic<bool>> mCancel;
    // The worker's own picture and the slider value it holds (0: none), the
    // start of a continued preview. Touched by the worker's job only, or here
    // while no job runs.
    TProEffectImage mWork;
    int mWorkPosition = 0;
    // Pictures of a repeated filter kept at some positions on the way.
    std::map<int, Bitmap> mCheckpoints;
    std::unique_ptr<PreviewWorker> mWorker;  // last: stopped before the state above goes
};

}  // namespace papyra::editor
