#pragma once
// The libical functions the calendar reader calls, by name, for
// libical_on_demand.h and its loader.

// clang-format off
#define QUOLEX_LIBICAL_FUNCTIONS(X) \
    X(icalcomponent_count_properties) \
    X(icalcomponent_free) \
    X(icalcomponent_get_first_component) \
    X(icalcomponent_get_first_property) \
    X(icalcomponent_get_next_component) \
    X(icalcomponent_get_next_property) \
    X(icalcomponent_get_status) \
    X(icalcomponent_get_timezone) \
    X(icalcomponent_get_uid) \
    X(icalcomponent_isa) \
    X(icalcomponent_remove_component) \
    X(icaldurationtype_as_int) \
    X(icalerrno_return) \
    X(icalerror_clear_errno) \
    X(icalerror_set_errors_are_fatal) \
    X(icalerror_strerror) \
    X(icalparameter_get_related) \
    X(icalparameter_get_tzid) \
    X(icalparser_parse_string) \
    X(icalproperty_get_dtstart) \
    X(icalproperty_get_duration) \
    X(icalproperty_get_first_parameter) \
    X(icalproperty_get_repeat) \
    X(icalproperty_get_rrule) \
    X(icalproperty_get_trigger) \
    X(icalproperty_get_tzid) \
    X(icalproperty_get_value) \
    X(icalproperty_get_xlicerror) \
    X(icalproperty_kind_to_value_kind) \
    X(icalproperty_string_to_kind) \
    X(icalrecur_iterator_free) \
    X(icalrecur_iterator_new) \
    X(icalrecur_iterator_next) \
    X(icalrecur_iterator_set_start) \
    X(icaltime_adjust) \
    X(icaltime_compare) \
    X(icaltime_convert_to_zone) \
    X(icaltime_from_timet_with_zone) \
    X(icaltime_is_null_time) \
    X(icaltime_is_utc) \
    X(icaltime_null_time) \
    X(icaltimezone_get_builtin_timezone) \
    X(icaltimezone_get_utc_timezone) \
    X(icalvalue_get_date) \
    X(icalvalue_get_datetime) \
    X(icalvalue_get_datetimeperiod) \
    X(icalvalue_get_period) \
    X(icalvalue_isa) \
    /* end */
