// The game's version text, shown nowhere but handy in logs.
extern const char* const kEmberfoldVersion = "0.1";
