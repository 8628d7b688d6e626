#pragma once

// Run limits of the k-means local search, in this order:
// the stage limit a + (n*c + k*b)^d (a alone when d is 0; 0 or less means
// unlimited), the minimum consecutive relative distortion loss (RDL) ending
// a hybrid run, the minimum accumulated RDL of Lloyd's runs, the maximum
// stages of a Lloyd's run, and the simulated-annealing settings.
struct KMrunLimits {
    double a = 1000.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double minConsecRDL = 0.1;
    double minAccumRDL = 0.1;
    int maxRunStage = 3;
    double initProbAccept = 0.5;
    int tempRunLength = 10;
    double tempReducFact = 0.95;
};
