// An empty function: calling it changes nothing and returns nothing.
void bikegameSdkPlaceholder() {}
