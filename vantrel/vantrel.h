/* The kit's C interface, for a game whose native code does not link the kit itself: it loads
 * libvantrel.so (System.loadLibrary("vantrel") from the app, before its own library) and calls
 * these functions. The interface is stable within a major version: functions are only added.
 *
 * Threads. vantrel_start makes the calling thread the game thread (the kit's main thread); the
 * game-facing calls and vantrel_tick belong to it (VANTREL_ERROR_WRONG_THREAD otherwise), and
 * every callback arrives on it, inside vantrel_tick. The lifecycle calls (pause, resume, focus,
 * quit) may come from any thread: off the game thread they leave a note that the next
 * vantrel_tick applies, so they never wait for the game. The Activity forwards its lifecycle
 * through the Java class com.vantrel.host.VantrelHost, which does the same.
 *
 * Errors. Every call returns a vantrel_status; VANTREL_OK is 0. A call before vantrel_start is
 * VANTREL_ERROR_NOT_STARTED, one after the kit has quit VANTREL_ERROR_QUIT; nothing is a crash.
 * vantrel_last_error() tells, on the calling thread, what the last failing call found. Quitting
 * twice is harmless (VANTREL_OK). Java exceptions raised by the app's side (the Activity, an
 * SDK) are reported as VANTREL_ERROR_JAVA and never leave the kit.
 */
#ifndef VANTREL_VANTREL_H
#define VANTREL_VANTREL_H

#include <jni.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define VANTREL_API __attribute__((visibility("default")))
#else
#define VANTREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define VANTREL_C_INTERFACE_VERSION 1

typedef enum vantrel_status {
    VANTREL_OK = 0,
    VANTREL_ERROR_NOT_STARTED = 1,      /* vantrel_start has not run (or failed) */
    VANTREL_ERROR_QUIT = 2,             /* the kit has quit in this process */
    VANTREL_ERROR_ALREADY_STARTED = 3,  /* vantrel_start was called before */
    VANTREL_ERROR_WRONG_THREAD = 4,     /* a game-thread call from another thread */
    VANTREL_ERROR_INVALID_ARGUMENT = 5, /* a null pointer, an unknown placement, a bad name */
    VANTREL_ERROR_JAVA = 6, /* a Java exception (its class and message in vantrel_last_error) */
    VANTREL_ERROR_NOT_AVAILABLE = 7,    /* the service is not there (off in the configuration) */
    VANTREL_ERROR_BUFFER_TOO_SMALL = 8, /* the text did not fit; *needed tells the size */
    VANTREL_ERROR_FAILED = 9            /* anything else; see vantrel_last_error */
} vantrel_status;

/* The interface's version (VANTREL_C_INTERFACE_VERSION of the library). Any thread. */
VANTREL_API int32_t vantrel_interface_version(void);
/* What the calling thread's last failing call found ("" when none). The text stays valid until
 * the thread's next call into the kit. */
VANTREL_API const char* vantrel_last_error(void);
/* A name for a status ("VANTREL_ERROR_QUIT"). */
VANTREL_API const char* vantrel_status_name(vantrel_status status);

typedef struct vantrel_start_options {
    /* The activity (a local or global reference, used during the call only); NULL: the current
     * activity, set by VantrelHost.onCreate. */
    jobject activity;
    /* Where the kit keeps its files; NULL: the activity's getFilesDir(). */
    const char* data_directory;
    /* A folder of asset files; NULL: the app package's assets, through the AssetManager. */
    const char* asset_folder;
} vantrel_start_options;

/* Starts the kit on the calling thread, which becomes the game thread. `options` may be NULL
 * (every member NULL: the current activity, its files folder and package). On Android the
 * app's VM must have loaded the library first; without a VM (a desktop build) the kit takes
 * its stand-in plugins and needs data_directory and asset_folder. A start that fails
 * (VANTREL_ERROR_INVALID_ARGUMENT, VANTREL_ERROR_JAVA, ...) leaves nothing started and may be
 * tried again. */
VANTREL_API vantrel_status vantrel_start(const vantrel_start_options* options);
/* Applies the lifecycle notes, then runs one frame of `seconds` (>= 0). VANTREL_ERROR_QUIT once
 * the app has quit (the game loop ends then). */
VANTREL_API vantrel_status vantrel_tick(double seconds);
VANTREL_API vantrel_status vantrel_pause(void);
VANTREL_API vantrel_status vantrel_resume(void);
VANTREL_API vantrel_status vantrel_focus(int32_t has_focus);
/* Quits: every service hears it and what is unsaved is saved. Harmless when already quit. */
VANTREL_API vantrel_status vantrel_quit(void);
/* 1 while paused, else 0. */
VANTREL_API vantrel_status vantrel_is_paused(int32_t* paused);

/* Ads. A placement is its AdCategory: a name or number of the app configuration ("0"). */
typedef enum vantrel_banner_position {
    VANTREL_BANNER_TOP = 0,
    VANTREL_BANNER_BOTTOM = 1
} vantrel_banner_position;
/* loaded: 1 when the ad loaded. */
typedef void (*vantrel_ad_loaded_callback)(void* user, const char* placement, int32_t loaded);
/* shown: 1 when the ad showed and was closed; rewarded: 1 when the player earned the reward. */
typedef void (*vantrel_ad_closed_callback)(void* user, const char* placement, int32_t shown,
                                           int32_t rewarded);

/* Loads the banner, places it (`position`: a vantrel_banner_position) and shows it;
 * `on_loaded` (may be NULL) hears the load. */
VANTREL_API vantrel_status vantrel_ads_show_banner(const char* placement, int32_t position,
                                                   vantrel_ad_loaded_callback on_loaded,
                                                   void* user);
VANTREL_API vantrel_status vantrel_ads_hide_banner(const char* placement);
VANTREL_API vantrel_status vantrel_ads_load_interstitial(const char* placement,
                                                         vantrel_ad_loaded_callback on_loaded,
                                                         void* user);
VANTREL_API vantrel_status vantrel_ads_is_interstitial_loaded(const char* placement,
                                                              int32_t* loaded);
/* Shows the interstitial when it may (interval, consent, loaded); `on_closed` hears the end
 * (rewarded is always 0), or shown = 0 at once when it may not. */
VANTREL_API vantrel_status vantrel_ads_show_interstitial(const char* placement,
                                                         vantrel_ad_closed_callback on_closed,
                                                         void* user);
VANTREL_API vantrel_status vantrel_ads_load_rewarded(const char* placement,
                                                     vantrel_ad_loaded_callback on_loaded,
                                                     void* user);
VANTREL_API vantrel_status vantrel_ads_is_rewarded_loaded(const char* placement, int32_t* loaded);
VANTREL_API vantrel_status vantrel_ads_show_rewarded(const char* placement,
                                                     vantrel_ad_closed_callback on_closed,
                                                     void* user);

/* Consent. The statuses are the kit's PrivacyStatus: 0 none, 1 allowed, 2 rejected. */
typedef void (*vantrel_consent_callback)(void* user, int32_t granted);
/* The saved answer (0 while the player has not answered). */
VANTREL_API vantrel_status vantrel_consent_status(int32_t* status);
/* `on_decided` hears the decision once it is made (at once when it was made before). */
VANTREL_API vantrel_status vantrel_consent_on_decided(vantrel_consent_callback on_decided,
                                                      void* user);

/* Analytics: an event with `count` text parameters (keys[i] = values[i]; both NULL when 0). */
VANTREL_API vantrel_status vantrel_analytics_log_event(const char* name, const char* const* keys,
                                                       const char* const* values, size_t count);

/* Remote variables: fetch them, and read them typed with a default. */
VANTREL_API vantrel_status vantrel_remote_fetch(void);
/* How many fetches have delivered their variables in this launch (what the reads see). */
VANTREL_API vantrel_status vantrel_remote_deliveries(int32_t* deliveries);
/* 1 once a fetch has delivered (in this launch or an earlier one). */
VANTREL_API vantrel_status vantrel_remote_is_fetched(int32_t* fetched);
VANTREL_API vantrel_status vantrel_remote_get_bool(const char* key, int32_t fallback,
                                                   int32_t* value);
VANTREL_API vantrel_status vantrel_remote_get_int(const char* key, int32_t fallback,
                                                  int32_t* value);
VANTREL_API vantrel_status vantrel_remote_get_double(const char* key, double fallback,
                                                     double* value);
/* Copies the text with its terminating zero into buffer (size bytes); *needed (may be NULL)
 * gets the bytes the text needs, zero included. VANTREL_ERROR_BUFFER_TOO_SMALL when it did
 * not fit (buffer then holds nothing). */
VANTREL_API vantrel_status vantrel_remote_get_string(const char* key, const char* fallback,
                                                     char* buffer, size_t size, size_t* needed);

/* Stage progress, over the StageCatalogue asset and the saved progress. */
typedef struct vantrel_stage {
    int32_t world;
    int32_t level;
    int32_t stage;
} vantrel_stage;
/* The stage to play: the first one not cleared (the first of the catalogue on a new game). */
VANTREL_API vantrel_status vantrel_stage_current(vantrel_stage* stage);
/* The current stage is cleared: saved at once (it survives a crash), and the next one becomes
 * current (after the last, play starts over). */
VANTREL_API vantrel_status vantrel_stage_clear(vantrel_stage* next);
/* How many stages are saved as cleared. */
VANTREL_API vantrel_status vantrel_stage_cleared_count(int32_t* count);

#ifdef __cplusplus
}
#endif

#endif /* VANTREL_VANTREL_H */
