// The behaviour of the editor's dialogs without widgets (filter preview, RGB
// preview, crop selection and its frame), its layout rule and its texts.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "common/gui/MessageCatalogue.h"
#include "effects/EffectTable.h"
#include "pixtool/CropSelection.h"
#include "pixtool/EditorLayout.h"
#include "pixtool/EditorMessages.h"
#include "pixtool/FileChoice.h"
#include "pixtool/FilterPreview.h"
#include "pixtool/FocusFrame.h"
#include "pixtool/PreviewContinuation.h"
#include "pixtool/PreviewWorker.h"
#include "pixtool/RgbPreview.h"

namespace papyra::editor {
namespace {

using test::PalettePicture;
using test::PixelAt;
using test::RandomPicture;

// The reference result: the effect at level n applied once to a fresh image of saved, against
// which every preview is compared.
Bitmap Applied(int number, int n, const Bitmap& saved) {
    TProEffectImage image;
    ApplyEffect(number, n, image, saved);
    return image.picture();
}

// The effect number used for Posterize throughout these tests.
constexpr int kPosterize = 20;

TEST(FilterPreviewTest, ShowingPreviewsTheFirstPositionEvenWithThePreviewOff) {
    const Bitmap start = RandomPicture(40, 30, 1);
    TProEffectImage image(start);
    // The empty callback is the preview's request to schedule a run; these tests call runPending
    // themselves.
    FilterPreview preview(image, kPosterize, [] {});
    preview.shown(1);
    // shown computes its first position at once, without going through the schedule callback.
    EXPECT_EQ(image.picture(), Applied(kPosterize, 1, start));
    EXPECT_NE(image.picture(), start);  // level 3
    // The untouched original is kept for every later computation, so each preview starts from
    // start, not from the previous preview.
    EXPECT_EQ(preview.savedBitmap(), start);
}

TEST(FilterPreviewTest, SliderMovesAreCoalescedIntoTheNewestPosition) {
    const Bitmap start = RandomPicture(40, 30, 2);
    TProEffectImage image(start);
    int schedules = 0;
    int changes = 0;
    image.setChangeHandler([&] { ++changes; });
    FilterPreview preview(image, kPosterize, [&] { ++schedules; });
    // Only the first move asks for a schedule, since later ones find a run already pending and
    // only replace its position.
    for (int position : {10, 20, 30, 45}) preview.positionChanged(position, true);
    EXPECT_EQ(schedules, 1);
    // Nothing is computed until runPending, so moving the slider alone never changes the image.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(preview.pending());
    preview.runPending();
    // Only the newest position, 45, is computed; 10, 20 and 30 are dropped.
    EXPECT_EQ(image.picture(), Applied(kPosterize, 45, start));
    EXPECT_FALSE(preview.pending());

    // The next move asks again; a second run without a move computes nothing.
    preview.positionChanged(60, true);
    EXPECT_EQ(schedules, 2);
    preview.runPending();
    const int changesAfter60 = changes;
    // With nothing pending this run must not touch the image, which the unchanged change count
    // shows.
    preview.runPending();
    EXPECT_EQ(changes, changesAfter60);
    EXPECT_EQ(image.picture(), Applied(kPosterize, 60, start));
}

TEST(FilterPreviewTest, WithThePreviewOffMovesChangeNothingAndOkStillApplies) {
    const Bitmap start = RandomPicture(40, 30, 3);
    TProEffectImage image(start);
    int schedules = 0;
    FilterPreview preview(image, kPosterize, [&] { ++schedules; });
    preview.shown(1);
    // Turning the preview off puts the original back at once.
    preview.previewToggled(false, 1);
    EXPECT_EQ(image.picture(), start);
    // With the preview off a move neither schedules nor computes anything.
    preview.positionChanged(80, false);
    EXPECT_EQ(schedules, 0);
    EXPECT_EQ(image.picture(), start);
    // Turning it back on computes the current position straight away.
    preview.previewToggled(true, 80);
    EXPECT_EQ(image.picture(), Applied(kPosterize, 80, start));
    preview.previewToggled(false, 80);
    // OK applies the final position even when the preview is off.
    preview.accept(80);
    EXPECT_EQ(image.picture(), Applied(kPosterize, 80, start));
}

TEST(FilterPreviewTest, OkComputesTheFinalPositionAndDropsAPendingOne) {
    const Bitmap start = RandomPicture(40, 30, 4);
    TProEffectImage image(start);
    FilterPreview preview(image, kPosterize, [] {});
    preview.positionChanged(30, true);
    // OK computes 90 itself and clears the pending position 30.
    preview.accept(90);
    EXPECT_FALSE(preview.pending());
    preview.runPending();  // a late timer
    EXPECT_EQ(image.picture(), Applied(kPosterize, 90, start));
}

// ContinuePreview takes an image already filtered at from and adds steps up to to; the result must
// equal filtering start at to from scratch, bit for bit.
TEST(PreviewContinuationTest, RepeatedFiltersContinueToExactlyTheFullResult) {
    const Bitmap start = RandomPicture(37, 23, 11, 5);
    for (const int number : {3, 11, 18}) {  // Anti alias, Gaussian blur, Emboss
        // Short, long and late-starting continuations, from 1 to 2 up to 9 to 30.
        for (const auto& [from, to] : {std::pair{1, 2}, {1, 7}, {4, 5}, {9, 30}}) {
            TProEffectImage image(Applied(number, from, start));
            ASSERT_TRUE(ContinuePreview(number, from, to, image)) << number;
            EXPECT_EQ(image.picture(), Applied(number, to, start))
                << number << ": " << from << " to " << to;
        }
    }
}

// Each refused case returns false and leaves the image exactly as shown.
TEST(PreviewContinuationTest, EverythingElseIsComputedAfresh) {
    const Bitmap start = RandomPicture(9, 7, 12);
    const Bitmap shown = Applied(3, 5, start);
    const struct {
        int number, from, to;
    } refused[] = {{3, 5, 5}, {3, 5, 4},  {3, 0, 5},  {3, 5, 101}, {4, 5, 6},
                   {1, 5, 6}, {13, 5, 6}, {16, 5, 6}, {21, 5, 6},  {-1, 5, 6}};
    for (const auto& c : refused) {
        TProEffectImage image(shown);
        EXPECT_FALSE(ContinuePreview(c.number, c.from, c.to, image)) << c.number;
        EXPECT_EQ(image.picture(), shown);
    }
}

TEST(FilterPreviewTest, DraggingARepeatedFilterBothWaysShowsTheFullResult) {
    const Bitmap start = RandomPicture(31, 17, 13, 6);
    TProEffectImage image(start);
    FilterPreview preview(image, 18, [] {});  // Emboss
    preview.shown(1);
    // 35 keeps pictures at 10, 20 and 30 on its way, from which 24 and 12 start.
    for (const int position : {3, 8, 8, 20, 6, 2, 12, 1, 35, 24, 12, 9}) {
        preview.positionChanged(position, true);
        preview.runPending();
        // Whether a step continues from a kept picture or starts afresh, it must equal the full
        // computation.
        ASSERT_EQ(image.picture(), Applied(18, position, start)) << position;
    }
    preview.previewToggled(false, 1);
    preview.previewToggled(true, 9);
    EXPECT_EQ(image.picture(), Applied(18, 9, start));
    preview.accept(15);
    EXPECT_EQ(image.picture(), Applied(18, 15, start));
}

// A worker the test runs by hand: jobs run when the test says, and their
// results come back when the test delivers them, in any order.
class ManualWorker : public PreviewWorker {
  public:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        bool ran = false;
    };
    // Queues the job and its completion without running either, so the test decides when each
    // happens.
    void start(std::function<void()> job, std::function<void()> done) override {
        jobs.push_back({std::move(job), std::move(done)});
    }
    // The worker's thread ends the running job (the done stays undelivered).
    void wait() override { runAll(); }
    // The ran flag makes each job's work run only once, however often runAll is called.
    void runAll() {
        for (Job& job : jobs)
            if (!job.ran) {
                job.ran = true;
                job.work();
            }
    }
    // Runs every job and delivers every done, oldest first, until none is left.
    void settle() {
        while (!jobs.empty()) {
            runAll();
            // The job is taken off the queue before done runs, so a job started by done goes
            // behind it rather than being popped by mistake.
            Job job = std::move(jobs.front());
            jobs.pop_front();
            job.done();
        }
    }
    // Public so the tests can count the jobs that were started.
    std::deque<Job> jobs;
};

// A filter preview of `start` on a worker run by hand, shown at value 1;
// from then on every picture it shows is logged.
struct ManualPreview {
    // The raw pointer is taken before ownership moves into FilterPreview, and it stays valid for
    // as long as preview lives.
    ManualPreview(const Bitmap& start, int number) : image(start) {
        auto owned = std::make_unique<ManualWorker>();
        worker = owned.get();
        preview = std::make_unique<FilterPreview>(
            image, number, [] {}, std::move(owned));
        preview->shown(1);
        // The handler is set after shown(1), so the first picture is not logged and shown holds
        // only later changes.
        image.setChangeHandler([this] { shown.push_back(image.picture()); });
    }
    // image is declared before preview, so preview, which works on image, is destroyed first.
    TProEffectImage image;
    ManualWorker* worker;
    std::unique_ptr<FilterPreview> preview;
    std::vector<Bitmap> shown;
};

// For each effect and with the slider held or only clicked, a preview that was superseded must not
// appear once the final position has been shown.
TEST(FilterPreviewTest, ASupersededPreviewIsNeverShownAfterTheFinalOne) {
    const Bitmap start = RandomPicture(24, 16, 21);
    // Whether the slider is held while it moves; Posterize runs to its end
    // once started, Twist and Trace stop part-way when superseded.
    for (const int number : {kPosterize, 13, 17})
        for (const bool dragged : {true, false}) {
            SCOPED_TRACE(std::to_string(number) + (dragged ? " dragged" : " clicked"));
            ManualPreview m(start, number);
            FilterPreview& preview = *m.preview;
            preview.setDragging(dragged);
            preview.positionChanged(10, true);
            // The worker was free, so the job for 10 starts and is queued on the worker.
            preview.runPending();  // the job of 10 starts
            ASSERT_EQ(m.worker->jobs.size(), 1u);
            preview.positionChanged(25, true);
            preview.positionChanged(40, true);
            // 25 is replaced by 40 while the job for 10 still runs, so 25 is never computed.
            preview.runPending();  // the worker is busy: nothing starts
            EXPECT_EQ(m.worker->jobs.size(), 1u);
            preview.setDragging(false);  // released at 40
            // settle ends the job for 10 and delivers its result, which is dropped because of the
            // release at 40; 40 is then computed and shown.
            m.worker->settle();

            // The job of 10 ended after the release: it is dropped, 25 never ran.
            EXPECT_EQ(m.shown, std::vector<Bitmap>{Applied(number, 40, start)});
            EXPECT_EQ(m.image.picture(), Applied(number, 40, start));
            EXPECT_FALSE(preview.pending());
        }
}

// While the slider is held, the result that comes back is shown even if it is older than the
// newest position, and then the newest is computed.
TEST(FilterPreviewTest, WhileDraggingTheRunningPreviewIsShownThenTheNewest) {
    const Bitmap start = RandomPicture(24, 16, 22);
    ManualPreview m(start, kPosterize);
    FilterPreview& preview = *m.preview;
    preview.setDragging(true);
    preview.positionChanged(10, true);
    preview.runPending();
    preview.positionChanged(30, true);
    // Both pictures are logged, in the order they were computed.
    m.worker->settle();  // 10 is shown, then 30 computed and shown
    EXPECT_EQ(m.shown, (std::vector<Bitmap>{Applied(kPosterize, 10, start),
                                            Applied(kPosterize, 30, start)}));
    EXPECT_FALSE(preview.pending());
}

TEST(FilterPreviewTest, OkAndTheCheckBoxOutrunAResultStillOnItsWay) {
    const Bitmap start = RandomPicture(24, 16, 23);
    for (const bool okPressed : {true, false}) {
        ManualPreview m(start, kPosterize);
        FilterPreview& preview = *m.preview;
        preview.setDragging(true);
        preview.positionChanged(10, true);
        preview.runPending();
        // runAll ends the job without delivering done, which leaves a result on its way to the
        // dialog.
        m.worker->runAll();  // the job has ended; its result waits in the event loop
        if (okPressed)
            preview.accept(70);
        else
            preview.previewToggled(false, 10);
        // The number of pictures logged so far, before the late result is delivered.
        const std::size_t shownBefore = m.shown.size();
        m.worker->settle();  // the late result
        // The late result of 10 must not replace what OK or turning the preview off already put in
        // place.
        EXPECT_EQ(m.shown.size(), shownBefore);
        EXPECT_EQ(m.image.picture(), okPressed ? Applied(kPosterize, 70, start) : start);
    }
}

// The dialog's event loop, for a real worker thread: posted calls wait here
// until the test runs them.
class PostedCalls {
  public:
    // The call is queued under the lock, and waiters are notified after it is released.
    void post(std::function<void()> call) {
        {
            const std::lock_guard lock(mMutex);
            mCalls.push_back(std::move(call));
        }
        mPosted.notify_all();
    }
    // Runs posted calls until `done` holds after one of them.
    template <class Done>
    void runUntil(Done done) {
        // done is checked before each wait, so the loop returns at once if it already holds.
        while (!done()) {
            std::unique_lock lock(mMutex);
            // The predicate guards against waking with an empty queue.
            mPosted.wait(lock, [this] { return !mCalls.empty(); });
            std::function<void()> call = std::move(mCalls.front());
            mCalls.pop_front();
            // The lock is released before the call runs, so the worker thread can post while it
            // runs and a call that posts does not block on the same mutex.
            lock.unlock();
            call();
        }
    }

  private:
    std::mutex mMutex;
    std::condition_variable mPosted;
    std::deque<std::function<void()>> mCalls;
};

TEST(FilterPreviewTest, OnAWorkerThreadDragsEndAtTheReleasedPositionExactly) {
    const Bitmap start = RandomPicture(64, 48, 24, 7);
    // Anti alias continues to the right and starts afresh to the left;
    // Fish eye is computed whole every time.
    for (const int number : {3, 5}) {
        SCOPED_TRACE(number);
        TProEffectImage image(start);
        PostedCalls loop;
        // Completions from the worker thread are posted to loop, so they run only on this thread,
        // inside runUntil.
        FilterPreview preview(
            image, number, [] {},
            std::make_unique<ThreadPreviewWorker>([&](auto call) { loop.post(std::move(call)); }));
        preview.shown(1);
        for (const int released : {30, 12, 12, 47}) {
            preview.setDragging(true);
            // Positions 2, 7, 12 and on in steps of 5, so the release point is usually skipped,
            // e.g. for 30 the last step is 27.
            for (int position = 2; position <= released; position += 5) {
                preview.positionChanged(position, true);
                preview.runPending();
            }
            // The release position is set explicitly, since the stepping may pass it by.
            preview.positionChanged(released, true);
            preview.setDragging(false);
            preview.runPending();
            // Posted completions are run until nothing is pending, so the final picture is in
            // place.
            loop.runUntil([&] { return !preview.pending(); });
            ASSERT_EQ(image.picture(), Applied(number, released, start)) << released;
        }
        // A job still running when the dialog goes is waited for.
        preview.positionChanged(90, true);
        preview.runPending();
    }
}

TEST(RgbPreviewTest, PreviewUndoAndApply) {
    const Bitmap start = RandomPicture(20, 10, 5);
    TProEffectImage image(start);
    RgbPreview preview(image);
    // A red offset of 255 saturates every red at 255 and leaves green alone.
    preview.offsetsChanged({255, 0, 0}, true);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(PixelAt(image.picture(), x, y).r, 255);
            ASSERT_EQ(PixelAt(image.picture(), x, y).g, PixelAt(start, x, y).g);
        }
    // Zero offsets give the original back exactly.
    preview.offsetsChanged({0, 0, 0}, true);  // Undo
    EXPECT_EQ(image.picture(), start);

    // With the preview cleared the sliders only move; Apply adds the offsets once.
    preview.previewToggled(false, {});
    preview.offsetsChanged({-40, 30, 10}, false);
    EXPECT_EQ(image.picture(), start);
    // apply adds the offsets to the original once, not on top of an earlier preview.
    preview.apply({-40, 30, 10});
    const auto before = PixelAt(start, 3, 4);
    const auto after = PixelAt(image.picture(), 3, 4);
    // The results are clamped to 0 to 255, e.g. a red of 20 - 40 gives 0.
    EXPECT_EQ(after.r, std::max(0, before.r - 40));
    EXPECT_EQ(after.g, std::min(255, before.g + 30));
    EXPECT_EQ(preview.savedBitmap(), start);
}

TEST(FocusFrameTest, DrawingTheFrameTwiceRestoresEveryPixelInEveryFormat) {
    Bitmap oneBit(13, 9, PixelFormat::Bpp1);
    Bitmap fourBit(13, 9, PixelFormat::Bpp4);
    Bitmap sixteen(13, 9, PixelFormat::Bpp16);
    for (Bitmap* b : {&oneBit, &fourBit, &sixteen})
        for (std::size_t i = 0; i < b->byteSize(); ++i)
            b->data()[i] = static_cast<std::uint8_t>(i * 37);
    // The rectangles include one larger than the picture, one empty, one zero-width and one
    // inverted.
    const EffectRect rects[] = {{2, 1, 11, 8},    {0, 0, 13, 9}, {5, 5, 6, 6},
                                {-4, -4, 20, 20}, {3, 3, 3, 8},  {8, 2, 4, 6}};
    for (const Bitmap& start :
         {RandomPicture(13, 9, 6), PalettePicture(13, 9, 7), oneBit, fourBit, sixteen}) {
        for (const EffectRect& rect : rects)
            for (const int unit : {1, 2, 3, 7}) {
                Bitmap picture = start;
                // Drawing inverts pixels, so drawing twice must restore every pixel, at every unit
                // and even for clipped or empty rectangles.
                InvertFocusFrame(picture, rect, unit);
                InvertFocusFrame(picture, rect, unit);
                EXPECT_EQ(picture, start) << rect.left << "," << rect.top << " unit " << unit;
            }
    }
}

TEST(FocusFrameTest, TheFrameIsDottedAlongTheRectanglesInsideEdge) {
    const Bitmap start = test::Uniform(12, 10, {10, 20, 30});
    Bitmap picture = start;
    // The right and bottom edges are exclusive, so the frame runs over x 2 to 8 and y 2 to 6, and
    // the pixels on it with even x + y are inverted, e.g. blue 10 becomes 245.
    InvertFocusFrame(picture, {2, 2, 9, 7});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool onEdge = (x >= 2 && x <= 8 && (y == 2 || y == 6)) ||
                                (y >= 2 && y <= 6 && (x == 2 || x == 8));
            const bool inverted = onEdge && (x + y) % 2 == 0;
            const auto p = PixelAt(picture, x, y);
            EXPECT_EQ(p.b, inverted ? 245 : 10) << x << "," << y;
        }
    // Unit 2: a frame two pixels thick of 2x2 dots. Rows of dots from the top
    // left corner (2, 2): dots on at even (x div 2 + y div 2).
    const char* const kUnit2[] = {
        "............",  //
        "............",  //
        "..XX..XX..X.",  //
        "..XX..XX..X.",  //
        ".........X..",  //
        ".........X..",  //
        "..XX..XX..X.",  //
        "..XX..XX..X.",  //
        "............",  //
        "............",  //
    };
    picture = start;
    // The same rule at unit 2, checked against the map above, where X marks an inverted pixel.
    InvertFocusFrame(picture, {2, 2, 11, 8}, 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(PixelAt(picture, x, y).b, kUnit2[y][x] == 'X' ? 245 : 10) << x << "," << y;
    // An empty or inverted rectangle draws nothing.
    picture = start;
    // A zero-width and an inverted rectangle each leave the picture unchanged.
    InvertFocusFrame(picture, {5, 5, 5, 9});
    InvertFocusFrame(picture, {8, 2, 4, 6});
    EXPECT_EQ(picture, start);
}

TEST(FocusFrameTest, TheUnitFollowsHowMuchThePictureIsShrunk) {
    const struct {
        int width, height;
        EffectRect shown;
        int unit;
    } cases[] = {
        {400, 300, {50, 24, 450, 324}, 1},    // its own size
        {100, 80, {200, 134, 300, 214}, 1},   // smaller than the area
        {1000, 500, {0, 49, 500, 299}, 4},    // half size: two pixels per screen pixel
        {1001, 500, {0, 49, 500, 298}, 6},    // a little more than half
        {4000, 3000, {18, 0, 482, 348}, 18},  // a photograph in the design-size area
        {400, 300, {0, 0, 0, 0}, 1},          // nothing shown
    };
    // In these cases the unit is twice the shrink factor rounded up, e.g. 1001 / 500 = 2.002 gives
    // 3 and so 6, while an unshrunk or empty display gives 1.
    for (const auto& c : cases)
        EXPECT_EQ(FocusFrameUnit(c.width, c.height, c.shown), c.unit) << c.width << "x" << c.height;
}

TEST(CropSelectionTest, CropsToTheSelectedRectangle) {
    const Bitmap start = RandomPicture(200, 100, 8);
    TProEffectImage image(start);
    CropSelection selection(image);
    // The selection grows one edge at a time, as during a drag, redrawing the frame each time.
    selection.selectionChanged({10, 0, 0, 0});
    selection.selectionChanged({10, 20, 0, 0});
    selection.selectionChanged({10, 20, 110, 0});
    selection.selectionChanged({10, 20, 110, 70});
    EXPECT_NE(image.picture(), start);  // the frame shows
    // The rectangle's right and bottom are exclusive: 110 - 10 = 100 wide and 70 - 20 = 50 high.
    ASSERT_TRUE(selection.crop());
    const Bitmap& cropped = image.picture();
    ASSERT_EQ(cropped.width(), 100);
    ASSERT_EQ(cropped.height(), 50);
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {50, 25}})
        EXPECT_EQ(PixelAt(cropped, x, y), PixelAt(start, x + 10, y + 20)) << x << "," << y;
    // finish after a crop keeps the cropped picture.
    selection.finish();
    EXPECT_EQ(image.picture().width(), 100);
}

TEST(CropSelectionTest, CropWithoutASelectionGivesAnEmptyPicture) {
    TProEffectImage image(RandomPicture(20, 10, 9));
    CropSelection selection(image);
    // With no selection, crop still succeeds and produces a 0x0 picture.
    ASSERT_TRUE(selection.crop());
    EXPECT_EQ(image.picture().width(), 0);
    EXPECT_EQ(image.picture().height(), 0);
}

TEST(CropSelectionTest, CancelAndAnInvertedRectangleLeaveEveryPixel) {
    const Bitmap start = PalettePicture(60, 40, 10);
    TProEffectImage image(start);
    {
        CropSelection selection(image);
        selection.selectionChanged({5, 6, 50, 30});
        selection.selectionChanged({40, 6, 10, 30});  // right left of left
        // An inverted rectangle is refused, and the picture keeps its size.
        EXPECT_FALSE(selection.crop());
        selection.selectionChanged({4, 30, 50, 3});  // bottom above top
        EXPECT_FALSE(selection.crop());
        selection.selectionChanged({4, 3, 60, 40});
        // finish removes the last frame, leaving every pixel as it was.
        selection.finish();
        EXPECT_EQ(image.picture(), start);
    }
    {
        // Closing without finish() removes the frame too.
        CropSelection selection(image);
        // Leaving the scope without finish must also erase the frame, which the check below the
        // block shows.
        selection.selectionChanged({1, 1, 59, 39});
    }
    EXPECT_EQ(image.picture(), start);
}

TEST(EditorLayoutTest, TheImageAreaAndFirstPanelGrowWithTheWindow) {
    const struct {
        int width, height;
        EffectRect area;
        int panel;
    } cases[] = {
        {519, 411, {8, 37, 508, 385}, 400},
        {619, 461, {8, 37, 608, 435}, 500},
        {1920, 1000, {8, 37, 1909, 974}, 1801},
        {300, 200, {8, 37, 508, 385}, 400},  // below the minimum: the minimum
    };
    for (const auto& c : cases) {
        const EditorLayout layout = EditorLayoutOf(c.width, c.height);
        // The area is {8, 37, width - 11, height - 26} and the panel width - 119, e.g. 519x411
        // gives {8, 37, 508, 385} and 400; sizes below 519x411 are raised to it.
        EXPECT_EQ(layout.imageArea, c.area) << c.width << "x" << c.height;
        EXPECT_EQ(layout.statusPanel0Width, c.panel) << c.width << "x" << c.height;
    }
}

TEST(EditorLayoutTest, FilterMenuListsEveryEffectOnceInMenuOrder) {
    std::vector<std::string> main, more;
    bool inSubMenu = false;
    // The kFilterSubMenu marker splits the main menu from the submenu, and "-" items are
    // separators.
    for (std::string_view item : FilterMenuItems()) {
        if (item == kFilterSubMenu) {
            inSubMenu = true;
            continue;
        }
        (inSubMenu ? more : main).emplace_back(item);
        if (item != "-") {
            // Every non-separator caption must name an effect found by FindEffectByCaption.
            EXPECT_NE(FindEffectByCaption(item), nullptr) << item;
        }
    }
    EXPECT_EQ(main, (std::vector<std::string>{"Gaussian blur", "Split blur", "Add color noise",
                                              "Add mono noise", "-", "Contrast", "Lightness",
                                              "Darkness", "Saturation", "-", "Solorize",
                                              "Posterize", "Gray scale", "Invert", "-"}));
    EXPECT_EQ(more, (std::vector<std::string>{"Anti alias", "Fish eye", "Emboss", "Mosaic", "Twist",
                                              "Trace", "Tile", "Splitlight", "Spotlight"}));
}

TEST(EditorMessagesTest, TheCatalogue) {
    const auto saveWarning = EditorMessageOf(EditorMessage::ConfirmSave);
    ASSERT_TRUE(saveWarning);
    EXPECT_EQ(saveWarning->caption, "Warning");
    // Line breaks in the text are written as \r.
    EXPECT_EQ(saveWarning->text,
              "You are going to save your image.\rThis action is irreversible and the change is "
              "permanent.\rAre you sure you want to continue?");
    EXPECT_EQ(saveWarning->buttons, MessageButtons::YesNo);
    EXPECT_EQ(saveWarning->defaultButton, kIdNo);
    EXPECT_EQ(saveWarning->icon, MessageIcon::Warning);

    // The path given is added to the text after a \r.
    const auto saveFailed = EditorMessageOf(EditorMessage::SaveFailed, "/tmp/x.jpg");
    ASSERT_TRUE(saveFailed);
    EXPECT_EQ(saveFailed->text, "Unable to save the image to file:\r/tmp/x.jpg");
    EXPECT_EQ(EditorMessageOf(EditorMessage::RotateFailed)->text,
              "Unknow pixelformat -- unable to rotate the image.");
    EXPECT_EQ(EditorMessageOf(EditorMessage::InvalidBitmap)->text, "It is an invalid Bitmap file.");
    EXPECT_EQ(EditorMessageOf(EditorMessage::InvalidJpeg)->text, "It is an invalid JPEG file.");
    // The codes keep their numbers in the editor's catalogue: 0, 2, 3, 4, 5.
    for (int code : {0, 2, 3, 4}) {
        const auto box = EditorMessageOf(static_cast<EditorMessage>(code));
        ASSERT_TRUE(box) << code;
        EXPECT_EQ(box->caption, "Error");
        EXPECT_EQ(box->buttons, MessageButtons::Ok);
        EXPECT_EQ(box->icon, MessageIcon::Error);
        // All four errors sound a beep, and so does the save confirmation, as checked below.
        EXPECT_TRUE(box->beep) << code;
    }
    EXPECT_EQ(static_cast<int>(EditorMessage::ConfirmSave), 5);
    EXPECT_TRUE(saveWarning->beep);
    // Codes without an entry return an empty result rather than a box.
    for (int code : {1, 6, 255, -1})
        EXPECT_FALSE(EditorMessageOf(static_cast<EditorMessage>(code))) << code;
}

TEST(FileChoiceTest, SaveDialogsAndQtFilters) {
    const FileDialogSetup bmp = SaveDialogSetup(SaveKind::Bitmap);
    EXPECT_EQ(bmp.title, "Save image file as Bitmap");
    EXPECT_EQ(bmp.defaultSuffix, "bmp");
    ASSERT_EQ(bmp.filters.size(), 1u);
    // A filter becomes a Qt name filter as its description followed by its patterns in
    // parentheses.
    EXPECT_EQ(QtNameFilterOf(bmp.filters[0]), "Bitmaps (*.bmp)");

    const FileDialogSetup jpeg = SaveDialogSetup(SaveKind::Jpeg);
    EXPECT_EQ(jpeg.title, "Save image file as JPEG image");
    EXPECT_EQ(jpeg.defaultSuffix, "jpg");
    std::vector<std::string> filters;
    for (const FileFilter& f : jpeg.filters) filters.push_back(QtNameFilterOf(f));
    EXPECT_EQ(filters, (std::vector<std::string>{"All (*.jpg *.jpeg)", "JPEG Image File (*.jpg)",
                                                 "JPEG Image File (*.jpeg)"}));

    const FileDialogSetup open = OpenDialogSetup();
    EXPECT_EQ(open.title, "Open an image file");
    // Only the second filter of the open dialog is checked; it lists both JPEG suffixes.
    EXPECT_EQ(QtNameFilterOf(open.filters[1]), "JPEG Image File (*.jpg *.jpeg)");
}

}  // namespace
}  // namespace papyra::editor
