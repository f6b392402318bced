#pragma once
// libical for the calendar reader, loaded only when a calendar is read:
// linking it would load it and the ICU libraries behind it at every start,
// as much time again as a run without calendars takes. Sources of the
// reader include this header instead of <libical/ical.h>; the names of
// libical's functions then stand for pointers that load_libical() fills.

#include <libical/ical.h>

#include <string>

#include "machine/libical_functions.h"

namespace machine {

// Loads libical the first time it is called; false, with the loader's
// words in `error`, when it cannot be loaded. Nothing of libical may be
// called before it answered true.
bool load_libical(std::string& error);

}  // namespace machine

#define QUOLEX_LIBICAL_POINTER(name) extern decltype(&::name) quolex_##name;
QUOLEX_LIBICAL_FUNCTIONS(QUOLEX_LIBICAL_POINTER)
#undef QUOLEX_LIBICAL_POINTER

#define icalcomponent_count_properties quolex_icalcomponent_count_properties
#define icalcomponent_free quolex_icalcomponent_free
#define icalcomponent_get_first_component quolex_icalcomponent_get_first_component
#define icalcomponent_get_first_property quolex_icalcomponent_get_first_property
#define icalcomponent_get_next_component quolex_icalcomponent_get_next_component
#define icalcomponent_get_next_property quolex_icalcomponent_get_next_property
#define icalcomponent_get_status quolex_icalcomponent_get_status
#define icalcomponent_get_timezone quolex_icalcomponent_get_timezone
#define icalcomponent_get_uid quolex_icalcomponent_get_uid
#define icalcomponent_isa quolex_icalcomponent_isa
#define icalcomponent_remove_component quolex_icalcomponent_remove_component
#define icaldurationtype_as_int quolex_icaldurationtype_as_int
#define icalerrno_return quolex_icalerrno_return
#define icalerror_clear_errno quolex_icalerror_clear_errno
#define icalerror_set_errors_are_fatal quolex_icalerror_set_errors_are_fatal
#define icalerror_strerror quolex_icalerror_strerror
#define icalparameter_get_related quolex_icalparameter_get_related
#define icalparameter_get_tzid quolex_icalparameter_get_tzid
#define icalparser_parse_string quolex_icalparser_parse_string
#define icalproperty_get_dtstart quolex_icalproperty_get_dtstart
#define icalproperty_get_duration quolex_icalproperty_get_duration
#define icalproperty_get_first_parameter quolex_icalproperty_get_first_parameter
#define icalproperty_get_repeat quolex_icalproperty_get_repeat
#define icalproperty_get_rrule quolex_icalproperty_get_rrule
#define icalproperty_get_trigger quolex_icalproperty_get_trigger
#define icalproperty_get_tzid quolex_icalproperty_get_tzid
#define icalproperty_get_value quolex_icalproperty_get_value
#define icalproperty_get_xlicerror quolex_icalproperty_get_xlicerror
#define icalrecur_iterator_free quolex_icalrecur_iterator_free
#define icalrecur_iterator_new quolex_icalrecur_iterator_new
#define icalrecur_iterator_next quolex_icalrecur_iterator_next
#define icalrecur_iterator_set_start quolex_icalrecur_iterator_set_start
#define icaltime_adjust quolex_icaltime_adjust
#define icaltime_compare quolex_icaltime_compare
#define icaltime_convert_to_zone quolex_icaltime_convert_to_zone
#define icaltime_from_timet_with_zone quolex_icaltime_from_timet_with_zone
#define icaltime_is_null_time quolex_icaltime_is_null_time
#define icaltime_is_utc quolex_icaltime_is_utc
#define icaltime_null_time quolex_icaltime_null_time
#define icaltimezone_get_builtin_timezone quolex_icaltimezone_get_builtin_timezone
#define icaltimezone_get_utc_timezone quolex_icaltimezone_get_utc_timezone
#define icalvalue_get_date quolex_icalvalue_get_date
#define icalvalue_get_datetime quolex_icalvalue_get_datetime
#define icalvalue_get_datetimeperiod quolex_icalvalue_get_datetimeperiod
#define icalvalue_get_period quolex_icalvalue_get_period
#define icalvalue_isa quolex_icalvalue_isa
