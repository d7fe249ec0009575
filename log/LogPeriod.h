// The days of a period in the log's statements: a condition on the
// observations `o` and the values bound to it. For log/ itself.
#pragma once

#include <string>
#include <string_view>

#include "foundation/Instant.h"
#include "log/LogStore.h"

namespace orvel::logrows {

// The days from ?1-?2-?3 to ?4-?5-?6 of the observations `o`; on a server
// with the bounds on the year alone said again for its planner, which
// cannot tell from a row comparison how few rows it keeps: without them it
// read a 5-million-row section whole for a year of it. SQLite's plans stay
// as they were.
inline std::string InPeriodOn(const store::Connection& db) {
    return (db.Kind() == store::Engine::Postgres ? "o.ut_year >= ?1 AND o.ut_year <= ?4 AND " : "") +
           std::string("(o.ut_year, o.ut_month, o.ut_day) >= (?1, ?2, ?3) AND "
                       "(o.ut_year, o.ut_month, o.ut_day) <= (?4, ?5, ?6)");
}

// The first and last days' fields, from ?`from` on.
inline void BindPeriod(store::Statement& st, const CalendarDate& first, const CalendarDate& last, int from = 1) {
    int param = from;
    for (const CalendarDate* d : {&first, &last}) {
        st.BindInteger(param++, d->Year);
        st.BindInteger(param++, d->Month);
        st.BindInteger(param++, d->Day);
    }
}

}  // namespace orvel::logrows
