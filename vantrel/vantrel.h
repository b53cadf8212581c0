/// @file
/// The kit's C interface, for a game whose native code does not link the kit itself: it loads
/// libvantrel.so (System.loadLibrary("vantrel") from the app, before its own library) and calls
/// these functions. The interface is stable within a major version: functions are only added.
///
/// Threads. vantrel_start makes the calling thread the game thread (the kit's main thread); the
/// game-facing calls and vantrel_tick belong to it (VANTREL_ERROR_WRONG_THREAD otherwise), and
/// every callback arrives on it, inside vantrel_tick. The lifecycle calls (pause, resume, focus,
/// quit) may come from any thread: off the game thread they leave a note that the next
/// vantrel_tick applies, so they never wait for the game. The Activity forwards its lifecycle
/// through the Java class com.vantrel.host.VantrelHost, which does the same.
///
/// Errors. Every call returns a vantrel_status; VANTREL_OK is 0. A call before vantrel_start is
/// VANTREL_ERROR_NOT_STARTED, one after the kit has quit VANTREL_ERROR_QUIT; nothing is a crash.
/// vantrel_last_error() tells, on the calling thread, what the last failing call found. Quitting
/// twice is harmless (VANTREL_OK). Java exceptions raised by the app's side (the Activity, an
/// SDK) are reported as VANTREL_ERROR_JAVA and never leave the kit.
#ifndef VANTREL_VANTREL_H
#define VANTREL_VANTREL_H

#include <jni.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
/// Marks the interface's functions as the library's exports.
#define VANTREL_API __attribute__((visibility("default")))
#else
/// Marks the interface's functions as the library's exports (nothing to mark with here).
#define VANTREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// The version of this header's interface; vantrel_interface_version() gives the library's.
#define VANTREL_C_INTERFACE_VERSION 1

/// What a call of the interface found.
typedef enum vantrel_status {
    VANTREL_OK = 0,                      ///< done
    VANTREL_ERROR_NOT_STARTED = 1,       ///< vantrel_start has not run (or failed)
    VANTREL_ERROR_QUIT = 2,              ///< the kit has quit in this process
    VANTREL_ERROR_ALREADY_STARTED = 3,   ///< vantrel_start was called before
    VANTREL_ERROR_WRONG_THREAD = 4,      ///< a game-thread call from another thread
    VANTREL_ERROR_INVALID_ARGUMENT = 5,  ///< a null pointer, an unknown placement, a bad name
    VANTREL_ERROR_JAVA = 6,              ///< a Java exception (class and message in last_error)
    VANTREL_ERROR_NOT_AVAILABLE = 7,     ///< the service is not there (off in the configuration)
    VANTREL_ERROR_BUFFER_TOO_SMALL = 8,  ///< the text did not fit; *needed tells the size
    VANTREL_ERROR_FAILED = 9             ///< anything else; see vantrel_last_error
} vantrel_status;

/// The interface's version (VANTREL_C_INTERFACE_VERSION of the library). Any thread.
VANTREL_API int32_t vantrel_interface_version(void);
/// What the calling thread's last failing call found ("" when none). The text stays valid until
/// the thread's next call into the kit.
VANTREL_API const char* vantrel_last_error(void);
/// A name for a status ("VANTREL_ERROR_QUIT"). Any thread.
VANTREL_API const char* vantrel_status_name(vantrel_status status);

/// Where the kit runs; every member may be NULL.
typedef struct vantrel_start_options {
    /// The activity (a local or global reference, used during the call only); NULL: the current
    /// activity, set by VantrelHost.onCreate.
    jobject activity;
    /// Where the kit keeps its files; NULL: the activity's getFilesDir().
    const char* data_directory;
    /// A folder of asset files; NULL: the app package's assets, through the AssetManager.
    const char* asset_folder;
    /// 1: the kit's sound goes to the device (AudioTrack on Android, SDL2 on the desktop; a
    /// device that cannot open leaves the sound discarded, with a warning in the log); 0: it is
    /// discarded.
    int32_t sound_device;
} vantrel_start_options;

/// Starts the kit on the calling thread, which becomes the game thread. `options` may be NULL
/// (every member NULL: the current activity, its files folder and package). On Android the
/// app's VM must have loaded the library first; without a VM (a desktop build) the kit takes
/// its stand-in plugins and needs data_directory and asset_folder. A start that fails
/// (VANTREL_ERROR_INVALID_ARGUMENT, VANTREL_ERROR_JAVA, ...) leaves nothing started and may be
/// tried again. A service that could not start (an unreadable configuration, say) does not
/// fail the start: vantrel_start_report tells which.
VANTREL_API vantrel_status vantrel_start(const vantrel_start_options* options);
/// What the start found: "all services started", or one line per service that could not
/// start, with its reason; `*failures` (may be NULL) gets how many. The text goes to `buffer`
/// as in vantrel_remote_get_string. Game thread.
VANTREL_API vantrel_status vantrel_start_report(int32_t* failures, char* buffer, size_t size,
                                                size_t* needed);
/// Applies the lifecycle notes, then runs one frame of `seconds` (>= 0). VANTREL_ERROR_QUIT once
/// the app has quit (the game loop ends then).
VANTREL_API vantrel_status vantrel_tick(double seconds);
/// The app went to the background: the runtime pauses. Any thread; pausing twice is harmless.
VANTREL_API vantrel_status vantrel_pause(void);
/// The app is back: the runtime resumes. Any thread; resuming a running kit is harmless.
VANTREL_API vantrel_status vantrel_resume(void);
/// The game's window gained (1) or lost (0) the focus. Any thread.
VANTREL_API vantrel_status vantrel_focus(int32_t has_focus);
/// Quits: every service hears it and what is unsaved is saved. Harmless when already quit. Off
/// the game thread it is applied at the next vantrel_tick, which then gives VANTREL_ERROR_QUIT.
VANTREL_API vantrel_status vantrel_quit(void);
/// `*paused` is 1 while paused, else 0. Game thread.
VANTREL_API vantrel_status vantrel_is_paused(int32_t* paused);

/// Where a banner goes. Ads: a placement is its AdCategory, a name or number of the app
/// configuration ("0"). The ad calls belong to the game thread.
typedef enum vantrel_banner_position {
    VANTREL_BANNER_TOP = 0,    ///< the top of the screen
    VANTREL_BANNER_BOTTOM = 1  ///< the bottom of the screen
} vantrel_banner_position;
/// Hears a load: `loaded` is 1 when the ad loaded. Comes on the game thread.
typedef void (*vantrel_ad_loaded_callback)(void* user, const char* placement, int32_t loaded);
/// Hears an ad's end: `shown` is 1 when the ad showed and was closed; `rewarded` is 1 when the
/// player earned the reward. Comes on the game thread.
typedef void (*vantrel_ad_closed_callback)(void* user, const char* placement, int32_t shown,
                                           int32_t rewarded);

/// Loads the banner, places it (`position`: a vantrel_banner_position) and shows it;
/// `on_loaded` (may be NULL) hears the load.
VANTREL_API vantrel_status vantrel_ads_show_banner(const char* placement, int32_t position,
                                                   vantrel_ad_loaded_callback on_loaded,
                                                   void* user);
/// Hides the banner.
VANTREL_API vantrel_status vantrel_ads_hide_banner(const char* placement);
/// Loads the interstitial; `on_loaded` (may be NULL) hears the load.
VANTREL_API vantrel_status vantrel_ads_load_interstitial(const char* placement,
                                                         vantrel_ad_loaded_callback on_loaded,
                                                         void* user);
/// `*loaded` is 1 when the interstitial is loaded.
VANTREL_API vantrel_status vantrel_ads_is_interstitial_loaded(const char* placement,
                                                              int32_t* loaded);
/// Shows the interstitial when it may (interval, consent, loaded); `on_closed` hears the end
/// (rewarded is always 0), or shown = 0 at once when it may not.
VANTREL_API vantrel_status vantrel_ads_show_interstitial(const char* placement,
                                                         vantrel_ad_closed_callback on_closed,
                                                         void* user);
/// Loads the rewarded video; `on_loaded` (may be NULL) hears the load.
VANTREL_API vantrel_status vantrel_ads_load_rewarded(const char* placement,
                                                     vantrel_ad_loaded_callback on_loaded,
                                                     void* user);
/// `*loaded` is 1 when the rewarded video is loaded.
VANTREL_API vantrel_status vantrel_ads_is_rewarded_loaded(const char* placement, int32_t* loaded);
/// Shows the rewarded video; `on_closed` hears the end and whether the reward was earned.
VANTREL_API vantrel_status vantrel_ads_show_rewarded(const char* placement,
                                                     vantrel_ad_closed_callback on_closed,
                                                     void* user);

/// Hears the consent decision: `granted` is 1 when the player allowed. Comes on the game thread.
/// The statuses are the kit's PrivacyStatus: 0 none, 1 allowed, 2 rejected.
typedef void (*vantrel_consent_callback)(void* user, int32_t granted);
/// `*status` is the saved answer (0 while the player has not answered).
VANTREL_API vantrel_status vantrel_consent_status(int32_t* status);
/// `on_decided` hears the decision once it is made (at once when it was made before).
VANTREL_API vantrel_status vantrel_consent_on_decided(vantrel_consent_callback on_decided,
                                                      void* user);

/// Analytics: an event with `count` text parameters (keys[i] = values[i]; both NULL when 0).
VANTREL_API vantrel_status vantrel_analytics_log_event(const char* name, const char* const* keys,
                                                       const char* const* values, size_t count);

/// Remote variables: starts a fetch; the reads see its variables once it has delivered.
VANTREL_API vantrel_status vantrel_remote_fetch(void);
/// `*deliveries` is how many fetches have delivered their variables in this launch.
VANTREL_API vantrel_status vantrel_remote_deliveries(int32_t* deliveries);
/// `*fetched` is 1 once a fetch has delivered (in this launch or an earlier one).
VANTREL_API vantrel_status vantrel_remote_is_fetched(int32_t* fetched);
/// The variable `key` as a boolean (1 or 0), `fallback` when it is not there or not one.
VANTREL_API vantrel_status vantrel_remote_get_bool(const char* key, int32_t fallback,
                                                   int32_t* value);
/// The variable `key` as an integer, `fallback` when it is not there or not one.
VANTREL_API vantrel_status vantrel_remote_get_int(const char* key, int32_t fallback,
                                                  int32_t* value);
/// The variable `key` as a number, `fallback` when it is not there or not one.
VANTREL_API vantrel_status vantrel_remote_get_double(const char* key, double fallback,
                                                     double* value);
/// The variable `key` as text (`fallback`, NULL meaning "", when it is not there). Copies the
/// text with its terminating zero into buffer (size bytes); *needed (may be NULL) gets the bytes
/// the text needs, zero included. VANTREL_ERROR_BUFFER_TOO_SMALL when it did not fit (buffer
/// then holds "").
VANTREL_API vantrel_status vantrel_remote_get_string(const char* key, const char* fallback,
                                                     char* buffer, size_t size, size_t* needed);

/// A stage of the StageCatalogue asset, by its index.
typedef struct vantrel_stage {
    int32_t world;  ///< the world
    int32_t level;  ///< the level in the world
    int32_t stage;  ///< the stage in the level
} vantrel_stage;
/// The stage to play: the first one not cleared (the first of the catalogue on a new game).
/// VANTREL_ERROR_NOT_AVAILABLE when the app has no (or an empty) StageCatalogue asset.
VANTREL_API vantrel_status vantrel_stage_current(vantrel_stage* stage);
/// The current stage is cleared: saved at once (it survives a crash), and the next one becomes
/// current (after the last, play starts over); `next` (may be NULL) gets it.
VANTREL_API vantrel_status vantrel_stage_clear(vantrel_stage* next);
/// `*count` is how many stages are saved as cleared.
VANTREL_API vantrel_status vantrel_stage_cleared_count(int32_t* count);

#ifdef __cplusplus
}
#endif

#endif  // VANTREL_VANTREL_H
