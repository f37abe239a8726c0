// An empty function: calling it has no effect at all.
void bikegameGamePlaceholder() {}
