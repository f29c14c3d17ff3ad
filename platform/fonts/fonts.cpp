// Placeholder until the generated tables exist.
