"""The analytics events the game sends and the parameters each one carries, in order."""
import re

DAY_SESSION = ("day", "session")
LEVEL = ("day", "session", "internet_status", "playtime", "level_name")
AD_ERROR = ("ad_error_domain", "ad_error_code", "ad_error_message", "ad_error_response",
            "internet_status")

EVENTS = {
    "loading_start": (),
    "loading_end": ("loading_time",),
    "general_user_active": DAY_SESSION,
    "campaign_first_open": (),
    "level_start": LEVEL,
    "level_end": LEVEL + ("result",),
    "tutorial_begin": (),
    "tutorial_complete": (),
    "earn_virtual_currency": ("source", "virtual_currency_name", "value") + DAY_SESSION,
    "spend_virtual_currency": ("item_name", "virtual_currency_name", "value") + DAY_SESSION,
    "skin_unlock": ("unlock_type", "skin_id"),
    "skin_used": ("skin_id",),
    "setting_sound": ("value",),
    "setting_music": ("value",),
    "setting_vibrate": ("value",),
    "rate_show": ("rate_position",),
    "rate_notNow": (),
    "rate_submit": ("rate_star",),
    "ad_banner_load_success": (),
    "ad_banner_load_failed": AD_ERROR,
    "ad_banner_show": (),
    "ad_inter_load": ("ad_inter_position",),
    "ad_inter_load_success": ("ad_inter_position",),
    "ad_inter_load_failed": ("ad_inter_position",) + AD_ERROR,
    "ad_inter_show": ("ad_inter_position",),
    "ad_video_load_success": ("ad_video_position",),
    "ad_video_load_failed": ("ad_video_position",) + AD_ERROR,
    "ad_video_show": ("ad_video_position",),
    "ad_video_reward": ("ad_video_position", "ad_video_rewardType"),
    "ad_open_load": ("ad_open_position",),
    "ad_open_load_success": ("ad_open_position",),
    "ad_open_load_failed": ("ad_open_position",) + AD_ERROR,
    "ad_open_show": ("ad_open_position",),
    "paid_ad_impressions": ("value", "valuemicros", "precision", "currency", "adunitid",
                            "network"),
}

# Events named by a prefix and a number: (pattern, parameters).
NUMBERED = (
    (re.compile(r"campaign_day_(\d+)"), ()),
    (re.compile(r"campaign_session_(\d+)"), ()),
    (re.compile(r"campaign_complete_level_(\d+)"), DAY_SESSION),
    (re.compile(r"campaign_ad_(total|inter|video)_view_(\d+)"), DAY_SESSION),
    (re.compile(r"tutorial_step_(\d+)"), ()),
)

# The full-screen formats, by the event that says one was shown.
FULL_SCREEN_SHOWS = {
    "ad_inter_show": "interstitial",
    "ad_video_show": "rewarded",
    "ad_open_show": "app-open",
}


def parameters_of(name):
    """The parameters an event carries, or None for an event the game does not send."""
    if name in EVENTS:
        return EVENTS[name]
    for pattern, params in NUMBERED:
        if pattern.fullmatch(name):
            return params
    return None
