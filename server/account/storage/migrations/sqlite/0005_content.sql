-- The information pages, per language ("en", "kr").
CREATE TABLE pages (
    page_name TEXT NOT NULL,
    language  TEXT NOT NULL,
    body      TEXT NOT NULL,
    PRIMARY KEY (page_name, language)
);
-- The house's banking details and the recovery texts live in service_state as JSON
-- ("banking", "recovery"), and so does the operator's maintenance notice ("maintenance").
